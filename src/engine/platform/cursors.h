#pragma once

#include <map>
#include <string>

struct SDL_Cursor;

namespace engine {

class Loader;

// The mouse pointer's pictures: each made once from its file, on first use, and kept until
// the set is destroyed.
class Cursors {
 public:
  // `loader` finds the picture files and must outlive the set.
  explicit Cursors(const Loader& loader) : loader_(loader) {}
  ~Cursors();
  Cursors(const Cursors&) = delete;
  Cursors& operator=(const Cursors&) = delete;

  // Shows the pointer pictured in `file`; "" or a picture that cannot be read shows the
  // system's own pointer.
  void set(const std::string& file);
  // The file last set ("" for the system's pointer).
  const std::string& current() const { return current_; }

 private:
  SDL_Cursor* make(const std::string& file) const;

  const Loader& loader_;
  std::string current_;
  std::map<std::string, SDL_Cursor*> made_;  // null for a picture that could not be made
};

}  // namespace engine
