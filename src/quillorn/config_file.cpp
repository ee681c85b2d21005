// Reading and writing the settings file. A settings file may come from anywhere (hand-edited,
// truncated, replaced by something that is not a file at all), so it is read defensively:
// only a regular file of bounded size, parsed in one pass straight into the record, with
// bounded nesting. Anything else gives the fallback record.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "quillorn/config.h"

namespace quillorn {

namespace {

// A file the game writes is a few kilobytes; one with thousands of extra records keys is
// still far below this.
constexpr std::size_t MAX_FILE_SIZE = 16 * 1024 * 1024;
// The game's own file nests four deep.
constexpr int MAX_DEPTH = 64;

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
    if (frames_.size() >= MAX_DEPTH) return false;
    // A document that is not an object is not a settings file.
    if (frames_.empty() && kind != Value::object) return false;
    frames_.push_back(value(kind));
    return true;
  }

  bool close() {
    if (frames_.back() == Frame::entry && entry_.valid && entry_.count == 2 &&
        std::isfinite(entry_.time)) {
      list_->emplace_back(entry_.time, std::move(entry_.name));
    }
    frames_.pop_back();
    return true;
  }

  Config config_;
  std::vector<std::pair<std::string, BestTimeList>> records_;
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<Frame> frames_;
  BestTimeList* list_ = nullptr;
  Entry entry_;
  std::string key_;
  std::string text_;
  long long integer_ = 0;
  double number_ = 0.0;
};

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

Config parse_config(std::string_view text) {
  ConfigReader reader;
  // Anything but a whole object (an empty text, a bare value) stops the parse.
  return nlohmann::json::sax_parse(text, &reader) ? reader.take() : Config::fallback();
}

Config read_config_file(const std::filesystem::path& path) {
  const auto text = read_regular_file(path);
  return text ? parse_config(*text) : Config::fallback();
}

bool write_config_file(const Config& config, const std::filesystem::path& path) {
  // Through a link, the file it names is replaced and the link stays.
  std::error_code error;
  std::filesystem::path target = path;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
    target = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
  }
  // The new file keeps the old one's permissions; where the old one could not be opened for
  // writing, neither is it replaced.
  mode_t mode = 0;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    mode = old.st_mode & 07777;
  } else {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  }

  const std::string text = serialize_config(config);
  std::filesystem::path temp = target;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Flushed to disk before the rename, so a crash leaves either the old file or the new one.
  bool written = ::fchmod(fd, mode) == 0;
  for (std::size_t done = 0; written && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    written = n > 0;
    if (written) done += static_cast<std::size_t>(n);
  }
  written = written && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (written) std::filesystem::rename(temp, target, error);
  if (!written || error) {
    std::filesystem::remove(temp, error);
    return false;
  }
  // The rename itself lasts only once the folder is on disk.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace quillorn
