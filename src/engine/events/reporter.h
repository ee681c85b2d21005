#pragma once

#include <string>
#include <string_view>

namespace engine {

// Tells the user of a problem in one line on stderr that starts with the program's name, as a
// command's messages do. The engine knows no program: whoever owns the services names it.
class Reporter {
 public:
  // Without a name (a tool or a test that loads alone) the lines go out bare.
  explicit Reporter(std::string_view program = {})
      : prefix_(program.empty() ? std::string() : std::string(program) + ": ") {}

  // Writes "program: line" and a newline, in one piece.
  void operator()(std::string_view line) const;
  // "program: ", or nothing: for a message made ahead of time (one a signal handler writes).
  const std::string& prefix() const { return prefix_; }

 private:
  std::string prefix_;
};

}  // namespace engine
