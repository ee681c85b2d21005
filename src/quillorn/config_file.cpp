// Reading and writing the settings file. A settings file may come from anywhere (hand-edited,
// truncated, replaced by something that is not a file at all), so it is read defensively:
// only a regular file of bounded size, parsed in one pass straight into the record, with
// bounded nesting. Anything else gives the fallback record.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "quillorn/config.h"
#include "quillorn/helper.h"

namespace quillorn {

namespace {

// A file the game writes is a few kilobytes; one with thousands of extra records keys is
// still far below this.
constexpr std::size_t MAX_FILE_SIZE = 16 * 1024 * 1024;

// Builds the record from the parser's events, member by member. A member read again
// replaces what was read before (a records key keeps its first place), as reading the whole
// document first would. Time and memory are linear in the file.
class ConfigReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return scalar(Value::other); }
  bool boolean(bool) override { return scalar(Value::other); }
  bool number_integer(number_integer_t value) override {
    integer_ = value;
    return scalar(Value::integer);
  }
  bool number_unsigned(number_unsigned_t value) override {
    // Beyond the signed range no field can take it: a wrong-typed member.
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<long long>::max())) {
      number_ = static_cast<double>(value);
      return scalar(Value::number);
    }
    integer_ = static_cast<long long>(value);
    return scalar(Value::integer);
  }
  bool number_float(number_float_t value, const string_t&) override {
    number_ = value;
    return scalar(Value::number);
  }
  bool string(string_t& value) override {
    text_ = std::move(value);
    return scalar(Value::text);
  }
  bool binary(binary_t&) override { return scalar(Value::other); }
  bool key(string_t& value) override {
    key_ = std::move(value);
    return true;
  }
  bool start_object(std::size_t) override { return open(Value::object); }
  bool start_array(std::size_t) override { return open(Value::array); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

  // The record, once the whole text was read without error.
  Config take() {
    for (auto& [key, list] : records_) {
      // Keys are unique here already: straight into the table, without its linear search.
      static_cast<RecordTable::Container&>(config_.records).emplace_back(key, std::move(list));
    }
    return std::move(config_);
  }

 private:
  enum class Value { integer, number, text, other, object, array };
  // What an open object or array is to the record.
  enum class Frame { root, records, list, entry, ignored };
  struct Entry {
    int count = 0;
    bool valid = true;
    double time = 0.0;
    std::string name;
  };

  double as_number(Value kind) const {
    return kind == Value::integer ? static_cast<double>(integer_) : number_;
  }

  template <class E>
  void read_enum(Value kind, E& field) {
    field = E{};
    if (kind != Value::integer) return;
    if (const auto value = enum_from_int<E>(integer_)) field = *value;
  }

  // A root member: the five fields; anything else is passed over.
  void root_member(Value kind) {
    if (key_ == "map_size") {
      read_enum(kind, config_.map_size);
    } else if (key_ == "location") {
      read_enum(kind, config_.location);
    } else if (key_ == "hints") {
      read_enum(kind, config_.hints);
    } else if (key_ == "bgm_volume") {
      config_.bgm_volume = Config().bgm_volume;
      // Out-of-range volumes are kept: the slider and the volume rule clamp them.
      if (kind == Value::integer && integer_ >= std::numeric_limits<int>::min() &&
          integer_ <= std::numeric_limits<int>::max()) {
        config_.bgm_volume = static_cast<int>(integer_);
      }
    } else if (key_ == "records") {
      records_.clear();
      index_.clear();
    }
  }

  // The list under the records key just read, emptied; a repeated key keeps its place.
  BestTimeList& record_list() {
    const auto [it, added] = index_.emplace(key_, records_.size());
    if (added) records_.emplace_back(key_, BestTimeList());
    BestTimeList& list = records_[it->second].second;
    list.clear();
    return list;
  }

  // A value (scalar, or the start of an object or array) where the innermost frame expects
  // one; returns the frame that an object or array opened here becomes.
  Frame value(Value kind) {
    if (frames_.empty()) return Frame::root;
    switch (frames_.back()) {
      case Frame::root:
        root_member(kind);
        return key_ == "records" && kind == Value::object ? Frame::records : Frame::ignored;
      case Frame::records:
        list_ = &record_list();
        return kind == Value::array ? Frame::list : Frame::ignored;
      case Frame::list:
        if (kind == Value::array) entry_ = Entry();
        return kind == Value::array ? Frame::entry : Frame::ignored;
      case Frame::entry:
        if (entry_.count == 0 && (kind == Value::integer || kind == Value::number)) {
          entry_.time = as_number(kind);
        } else if (entry_.count == 1 && kind == Value::text) {
          entry_.name = std::move(text_);
        } else {
          entry_.valid = false;
        }
        ++entry_.count;
        return Frame::ignored;
      case Frame::ignored:
        break;
    }
    return Frame::ignored;
  }

  bool scalar(Value kind) {
    // A document that is a bare value is not a settings file.
    if (frames_.empty()) return false;
    value(kind);
    return true;
  }

  bool open(Value kind) {
    // Within what the record does not read, only the depth is counted: however deep such a
    // member nests, the reader keeps five frames at most.
    if (!frames_.empty() && frames_.back() == Frame::ignored) {
      ++ignored_depth_;
      return true;
    }
    // A document that is not an object is not a settings file.
    if (frames_.empty() && kind != Value::object) return false;
    frames_.push_back(value(kind));
    return true;
  }

  bool close() {
    if (ignored_depth_ > 0) {
      --ignored_depth_;
      return true;
    }
    if (frames_.back() == Frame::entry && entry_.valid && entry_.count == 2 &&
        is_showable_time(entry_.time)) {
      list_->emplace_back(entry_.time, std::move(entry_.name));
    }
    frames_.pop_back();
    return true;
  }

  Config config_;
  std::vector<std::pair<std::string, BestTimeList>> records_;
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<Frame> frames_;
  std::size_t ignored_depth_ = 0;
  BestTimeList* list_ = nullptr;
  Entry entry_;
  std::string key_;
  std::string text_;
  long long integer_ = 0;
  double number_ = 0.0;
};

// Reads a \uXXXX escape's four hex digits at `at`; nothing if they are not there.
std::optional<unsigned> escaped_unit(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  unsigned unit = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 4, unit, 16);
  if (error != std::errc() || end != text.data() + at + 4) return std::nullopt;
  return unit;
}

// What the JSON parser would refuse the whole file for, though only one value is at fault,
// mended in one pass so that the rest of the file is still read: a number beyond a double's
// range (too large, or too small to be anything but zero) becomes null (the member takes its
// default, the entry is dropped), and a lone surrogate escape in a text becomes U+FFFD.
// Everything else is left for the parser to judge.
std::string mend_values(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (in_string) {
      if (c == '"') in_string = false;
      if (c != '\\' || i + 1 >= text.size()) {
        out += c;
        ++i;
        continue;
      }
      if (text[i + 1] != 'u') {
        out.append(text, i, 2);
        i += 2;
        continue;
      }
      const auto unit = escaped_unit(text, i + 2);
      const bool high = unit && *unit >= 0xD800 && *unit <= 0xDBFF;
      const bool low = unit && *unit >= 0xDC00 && *unit <= 0xDFFF;
      if (high && i + 12 <= text.size() && text.compare(i + 6, 2, "\\u") == 0) {
        const auto next = escaped_unit(text, i + 8);
        if (next && *next >= 0xDC00 && *next <= 0xDFFF) {
          out.append(text, i, 12);
          i += 12;
          continue;
        }
      }
      if (high || low) {
        out += "\\ufffd";
        i += 6;
      } else {
        out.append(text, i, 2);
        i += 2;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i + 1;
      while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) != nullptr) ++end;
      double value = 0.0;
      const auto result = std::from_chars(text.data() + i, text.data() + end, value);
      if (result.ec == std::errc::result_out_of_range && result.ptr == text.data() + end) {
        out += "null";
      } else {
        out.append(text, i, end - i);
      }
      i = end;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// The whole content of a regular file of at most MAX_FILE_SIZE bytes; nothing for anything
// else (a folder, a FIFO, a device, a link to one, an oversized file).
std::optional<std::string> read_regular_file(const std::filesystem::path& path) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> content;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::size_t>(status.st_size) <= MAX_FILE_SIZE) {
    std::string text;
    char buffer[65536];
    ssize_t got = 0;
    // Read to the end, not to the size seen: the file may be growing.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= MAX_FILE_SIZE) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    if (got == 0 && text.size() <= MAX_FILE_SIZE) content = std::move(text);
  }
  ::close(fd);
  return content;
}

}  // namespace

namespace {

// The record, or nothing when the text is not a settings file at all.
std::optional<Config> try_parse_config(std::string_view text) {
  ConfigReader reader;
  // Anything but a whole object (an empty text, a bare value) stops the parse.
  if (!nlohmann::json::sax_parse(mend_values(text), &reader)) return std::nullopt;
  return reader.take();
}

}  // namespace

Config parse_config(std::string_view text) {
  return try_parse_config(text).value_or(Config::fallback());
}

Config read_config_file(const std::filesystem::path& path, bool* refused) {
  if (refused != nullptr) *refused = false;
  const auto text = read_regular_file(path);
  if (auto config = text ? try_parse_config(*text) : std::nullopt) return std::move(*config);
  // Only a plain file is the player's data to keep; what is not one is never replaced.
  struct stat status {};
  if (refused != nullptr) *refused = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  return Config::fallback();
}

namespace {

namespace fs = std::filesystem;

// The file a chain of links ends at, existing or not; nothing for a loop or a broken chain.
std::optional<fs::path> follow_links(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::error_code error;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::nullopt;
}

bool write_all(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n =
        ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool out_of_room(int error) { return error == ENOSPC || error == EDQUOT; }

// For a folder that takes no new file: the file rewritten through its own descriptor. The
// room is taken first, so a full disk fails before anything of the old text is lost.
WriteResult write_in_place(int fd, const std::string& text) {
  if (const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(text.size()))) {
    // A file system without the call: the old file is at least as large as most new ones.
    if (error != EOPNOTSUPP && error != EINVAL) {
      return out_of_room(error) ? WriteResult::no_room : WriteResult::failed;
    }
  }
  const bool written = write_all(fd, text) &&
                       ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
  return written ? WriteResult::written : WriteResult::failed;
}

// The temporary name of a write of `target`: a dot, the file's name, a dot and six letters or
// digits (mkostemp's).
std::string temporary_pattern(const fs::path& target) {
  // Built piece by piece: GCC 12's optimiser warns falsely about "." + string.
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  return name;
}

bool is_temporary_of(const std::string& name, const std::string& pattern) {
  const std::size_t fixed = pattern.size() - 6;
  if (name.size() != pattern.size() || name.compare(0, fixed, pattern, 0, fixed) != 0) return false;
  return std::all_of(name.begin() + static_cast<long>(fixed), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A new temporary file beside `target`, locked for as long as it is open: a writer killed
// mid-write leaves it unlocked, which is how a later write knows it for a leftover. -1 (errno
// set) when none can be made.
int make_locked_temporary(const fs::path& folder, const fs::path& target, std::string& temp) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    temp = (folder / temporary_pattern(target)).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Between its making and its locking another game may have taken it for a leftover.
    struct stat opened {
    }, named{};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 &&
        ::lstat(temp.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
        opened.st_dev == named.st_dev) {
      return fd;
    }
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// Removes the temporary files of `target` that writers killed mid-write left in `folder`: plain
// files of this user's that no running game holds locked, never through a link.
void remove_leftover_temporaries(const fs::path& folder, const fs::path& target) {
  const std::string pattern = temporary_pattern(target);
  std::error_code error;
  int looked_at = 0;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (++looked_at > 10'000) break;  // a folder of the player's, not a crowd
    const fs::path leftover = it->path();
    if (!is_temporary_of(leftover.filename().string(), pattern)) continue;
    const int fd = ::open(leftover.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(leftover.c_str(), &named) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
      ::unlink(leftover.c_str());
    }
    ::close(fd);
  }
}

// The old file's owner and group on the new one, where this user may give them: root may, and
// anyone may keep their own user and a group they belong to.
bool take_owner(int fd, const struct stat& old) {
  return ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
         ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

}  // namespace

// Do two regular files hold the same bytes? Read side by side, whatever their size.
bool same_bytes(const fs::path& a, const fs::path& b) {
  const int fa = ::open(a.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  const int fb = ::open(b.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  struct stat sa {
  }, sb{};
  bool same = fa >= 0 && fb >= 0 && ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 &&
              S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && sa.st_size == sb.st_size;
  char ba[65536], bb[65536];
  for (off_t at = 0; same && at < sa.st_size;) {
    const ssize_t got = ::pread(fa, ba, sizeof ba, at);
    same = got > 0 && ::pread(fb, bb, static_cast<std::size_t>(got), at) == got &&
           std::memcmp(ba, bb, static_cast<std::size_t>(got)) == 0;
    at += got;
  }
  if (fa >= 0) ::close(fa);
  if (fb >= 0) ::close(fb);
  return same;
}

// Keeps the file at `target` (open as `old_fd`) as `keep`: a second name for the same file
// where the file system allows, a copy otherwise. An earlier copy is only taken as it is when
// it holds the same bytes; another file of that name is never replaced.
WriteResult keep_beside(const fs::path& target, int old_fd, const fs::path& keep) {
  if (::link(target.c_str(), keep.c_str()) == 0) return WriteResult::written_old_kept;
  if (errno == EEXIST) {
    return same_bytes(target, keep) ? WriteResult::written_old_kept : WriteResult::old_not_kept;
  }
  // No hard links here (or not this file's): a copy, from a file that may be larger than any
  // the game reads.
  const int in = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return WriteResult::old_not_kept;
  struct stat status {};
  ::fstat(old_fd, &status);
  const int out = ::open(keep.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         status.st_mode & 0666);
  bool copied = out >= 0;
  bool full = false;
  char buffer[65536];
  for (ssize_t got = 0; copied && (got = ::read(in, buffer, sizeof buffer)) != 0;) {
    copied = got > 0 && ::write(out, buffer, static_cast<std::size_t>(got)) == got;
    full = !copied && out_of_room(errno);
  }
  copied = copied && ::fsync(out) == 0;
  if (out >= 0) copied = ::close(out) == 0 && copied;
  ::close(in);
  if (copied) return WriteResult::written_old_kept;
  if (out >= 0) ::unlink(keep.c_str());
  return full ? WriteResult::no_room : WriteResult::old_not_kept;
}

WriteResult write_config_file(const Config& config, const fs::path& path, bool keep_old,
                              fs::path* written_to) {
  const auto target = follow_links(path);
  if (!target) return WriteResult::failed;
  if (written_to) *written_to = *target;
  const std::string text = serialize_config(config);

  // The file as it is: only a regular file with its owner's write bit is replaced, and only by
  // whoever may open it for writing (root too honours a missing write bit here).
  int old_fd = -1;
  mode_t mode = 0;
  struct stat old {};
  if (::lstat(target->c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode) || (old.st_mode & S_IWUSR) == 0) return WriteResult::left_alone;
    old_fd = ::open(target->c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (old_fd < 0) return WriteResult::failed;
    // The game must read its own file next time, whatever else the player allowed.
    mode = (old.st_mode & 07777) | S_IRUSR | S_IWUSR;
  } else if (errno == ENOENT) {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  } else {
    return WriteResult::failed;
  }
  struct CloseOld {
    int fd;
    ~CloseOld() {
      if (fd >= 0) ::close(fd);
    }
  } close_old{old_fd};

  // A file the game could not read is still the player's: it stays beside the new one.
  WriteResult done = WriteResult::written;
  if (keep_old && old_fd >= 0) {
    done = keep_beside(*target, old_fd, fs::path(*target) += ".unreadable");
    if (done != WriteResult::written_old_kept) return done;
  }

  // A new file of a name no one else can have taken: a planted file or link in its place
  // makes it another name, never a write through it.
  const fs::path folder = target->has_parent_path() ? target->parent_path() : ".";
  std::string temp;
  const int fd = make_locked_temporary(folder, *target, temp);
  if (fd < 0) {
    if (out_of_room(errno)) return WriteResult::no_room;
    if (old_fd < 0) return WriteResult::failed;
    const WriteResult in_place = write_in_place(old_fd, text);
    return in_place == WriteResult::written ? done : in_place;
  }
  // Set before the mode, which a change of owner can clear.
  if (old_fd >= 0) take_owner(fd, old);
  // Flushed to disk before the rename, so a crash leaves either the old file or the new one;
  // renamed while still locked, so that no other game takes it for a leftover.
  errno = 0;
  bool written = ::fchmod(fd, mode) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
  const bool full = !written && out_of_room(errno);
  written = written && ::rename(temp.c_str(), target->c_str()) == 0;
  ::close(fd);  // flushed already: nothing of the new file waits on it
  if (written) {
    // The rename itself lasts only once the folder is on disk.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    // An older game's fixed-name temporary file, left by a crash: removed only if it is a
    // plain file of this user's, never through a link.
    const fs::path stale = fs::path(*target) += ".tmp";
    struct stat status {};
    if (::lstat(stale.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == ::geteuid()) {
      ::unlink(stale.c_str());
    }
    remove_leftover_temporaries(folder, *target);
    return done;
  }
  ::unlink(temp.c_str());
  return full ? WriteResult::no_room : WriteResult::failed;
}

}  // namespace quillorn
