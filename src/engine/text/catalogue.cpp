/*
 * Loads compiled gettext catalogues through Boost.Locale, looks messages up in them and chooses a
 * language from the environment. A loaded Catalogue keeps its reader inside a std::locale, with a
 * domain number for lookups; a default one has no reader and gives back the source text. One
 * program-wide Catalogue, replaced through use_catalogue, serves the translation helpers, and
 * fill_placeholders puts values into a text once it is translated.
 */
#include "engine/text/catalogue.h"

#include <boost/locale/gnu_gettext.hpp>
#include <exception>
#include <stdexcept>

#include "engine/files/bounded_read.h"

namespace engine {

namespace {

// A game's catalogue is tens of kilobytes; a much larger file is no catalogue of ours.
constexpr std::size_t MAX_CATALOGUE_SIZE = 16 * 1024 * 1024;

using MessageFacet = boost::locale::message_format<char>;

// Built on first use, so until use_catalogue is called it is a default Catalogue and messages come
// out as written.
Catalogue& current() {
  static Catalogue catalogue;
  return catalogue;
}

// "de_AT.UTF-8@euro" as gettext reads it: the language and country, without the code set and
// the modifier.
std::string without_codeset(std::string_view name) {
  const std::size_t end = name.find_first_of(".@");
  return std::string(name.substr(0, end));
}

}  // namespace

std::optional<Catalogue> Catalogue::load(const std::string& language, const std::string& domain,
                                         const std::vector<std::filesystem::path>& folders,
                                         std::string* failure) {
  boost::locale::gnu_gettext::messages_info info;
  info.language = language;
  info.encoding = "UTF-8";
  info.domains.emplace_back(domain);
  for (const auto& folder : folders) info.paths.push_back(folder.string());
  std::string read_from;
  bool empty = false;  // a file with nothing in it, which the reader would take for none
  // Runs inside create_messages_facet for the file names the reader tries. Returning no bytes
  // sends it on to the next name, so read_from ends up naming the accepted file, or stays empty
  // when none could be read.
  info.callback = [&read_from, &empty](const std::string& file_name, const std::string&) {
    std::vector<char> bytes;
    // The first file found is the one: a later folder's copy is not looked at.
    if (!read_from.empty()) return bytes;
    if (const auto text = read_regular_file(file_name, MAX_CATALOGUE_SIZE)) {
      read_from = file_name;
      empty = text->empty();
      bytes.assign(text->begin(), text->end());
    }
    return bytes;
  };
  Catalogue catalogue;
  try {
    MessageFacet* facet = boost::locale::gnu_gettext::create_messages_facet<char>(info);
    if (!facet) return std::nullopt;
    // The locale owns the facet from here on.
    catalogue.messages_ = std::locale(std::locale::classic(), facet);
    // Thrown inside the try block so that an empty file is reported as damaged: read_from is
    // already set, so the check for a missing catalogue further down would let it through.
    if (empty) throw std::runtime_error("it is empty");
    catalogue.domain_ = facet->domain(domain);
  } catch (const std::exception& error) {
    if (failure)
      *failure = "message catalogue \"" + read_from + "\" is damaged (" + error.what() + ")";
    return std::nullopt;
  }
  // A facet is made even when no file was found; only read_from tells that case apart.
  if (read_from.empty()) {
    if (failure) {
      *failure =
          "no message catalogue \"" + language + "/LC_MESSAGES/" + domain + ".mo\" was found";
    }
    return std::nullopt;
  }
  catalogue.language_ = language;
  return catalogue;
}

const char* Catalogue::find(const Message& message) const {
  // No reader means the source language; the null makes translate fall back on the message's own
  // text.
  if (!messages_) return nullptr;
  return std::use_facet<MessageFacet>(*messages_).get(domain_, message.context, message.text);
}

std::string Catalogue::translate(const Message& message) const {
  const char* text = find(message);
  return text ? text : message.text;
}

bool Catalogue::contains(const Message& message) const { return find(message) != nullptr; }

std::vector<std::filesystem::path> catalogue_search_path() {
  std::vector<std::filesystem::path> result;
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // When the link to the running program cannot be read, only the installed folder is searched.
  if (!error) {
    const std::filesystem::path dir = exe.parent_path();
    result.push_back(dir / "locale");
    result.push_back(dir.parent_path() / "locale");
    result.push_back((dir / LOCALE_DIR_FROM_PROGRAM).lexically_normal());
  }
  result.emplace_back(INSTALLED_LOCALE_DIR);
  return result;
}

std::string fill_placeholders(std::string_view text, std::initializer_list<Placeholder> values) {
  std::string filled;
  filled.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const Placeholder* value = nullptr;
    for (const Placeholder& candidate : values) {
      // No break: when a name is given twice, the last value wins.
      if (candidate.first == name) value = &candidate;
    }
    filled += text.substr(at, open - at);
    if (value) {
      // The scan resumes after the closing brace, in the text, so braces inside a value are never
      // expanded.
      filled += value->second;
      at = close + 1;
    } else {
      // Steps past this one brace only, so a placeholder inside is still found: in "{a{name}" the
      // name "a{name" is unknown, "{" is copied, and "{name}" is then replaced.
      filled += '{';
      at = open + 1;
    }
  }
  filled += text.substr(at);
  return filled;
}

std::string language_from_environment(const std::function<const char*(const char*)>& get,
                                      const std::function<bool(const std::string&)>& available,
                                      std::string_view source_language) {
  auto value = [&get](const char* name) {
    const char* text = get(name);
    return std::string_view(text ? text : "");
  };
  // A variable that is set but empty counts as unset and passes the choice on to the next.
  std::string_view locale = value("LC_ALL");
  if (locale.empty()) locale = value("LC_MESSAGES");
  if (locale.empty()) locale = value("LANG");
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::vector<std::string> wanted;
  std::string_view list = value("LANGUAGE");
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    // Skips empty entries. LANGUAGE "fr::de" with LANG "de_AT.UTF-8" gives fr, de, de_AT.
    if (colon != 0) wanted.push_back(without_codeset(list.substr(0, colon)));
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  wanted.push_back(without_codeset(locale));
  for (const std::string& name : wanted) {
    const std::string language = name.substr(0, name.find('_'));
    // Ends the whole search, not just this entry: with source language "en", the list "en:de"
    // gives the source text even if a German catalogue exists.
    if (name == "C" || name == "POSIX" || language == source_language) return {};
    if (available(name)) return name;
    if (language != name && available(language)) return language;
  }
  return {};
}

const Catalogue& current_catalogue() { return current(); }

void use_catalogue(Catalogue catalogue) { current() = std::move(catalogue); }

}  // namespace engine
