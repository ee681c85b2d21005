// Reading and writing the settings file. A settings file may come from anywhere (hand-edited,
// truncated, replaced by something that is not a file at all), so it is read defensively:
// only a regular file of bounded size, parsed in one pass straight into the record, with
// bounded nesting. Anything else gives the fallback record.
#include <fcntl.h>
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

#include "engine/files/bounded_read.h"
#include "engine/files/safe_file.h"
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
  const auto text = engine::read_regular_file(path, MAX_FILE_SIZE);
  if (auto config = text ? try_parse_config(*text) : std::nullopt) return std::move(*config);
  // Only a plain file is the player's data to keep; what is not one is never replaced.
  if (refused != nullptr) *refused = engine::is_regular_file(path);
  return Config::fallback();
}

namespace {

// A file named so by the game's first versions, left by a crash.
void remove_old_fixed_temporary(const std::filesystem::path& target) {
  const std::filesystem::path stale = std::filesystem::path(target) += ".tmp";
  struct stat status {};
  // Only a plain file of this user's, never through a link.
  if (::lstat(stale.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_uid == ::geteuid()) {
    ::unlink(stale.c_str());
  }
}

}  // namespace

WriteResult write_config_file(const Config& config, const std::filesystem::path& path,
                              bool keep_old, std::filesystem::path* written_to) {
  std::filesystem::path target = path;
  const WriteResult result = engine::write_file_safely(path, serialize_config(config),
                                                       keep_old ? ".unreadable" : "", &target);
  if (written_to) *written_to = target;
  if (result == WriteResult::written || result == WriteResult::written_old_kept) {
    remove_old_fixed_temporary(target);
  }
  return result;
}

}  // namespace quillorn
