/*
 * Turns JSON text into a data tree and every reported fault into a one-line message. ReadJsonFile
 * loads the file and passes its text to ParseJson, which runs the library's event parser with a
 * Builder as receiver. The Builder fills the root value as events arrive and records why it
 * stopped. ParseJson chooses the message from that record, using Where for the position and Reason
 * to trim the library's wording. Callers get a complete tree or nullopt, not a half-filled one.
 */
#include "engine/base/JsonFile.h"

#include <algorithm>
#include <vector>

#include "engine/base/TextFile.h"

namespace engine {
namespace {
using Json = nlohmann::json;

// Builds the data like the library's own parser, but stops at kMaxJsonDepth and keeps the byte at which
// the parser gave up, so every fault gets a line and column.
class Builder {
 public:
  explicit Builder(Json& root) : root_(root) {}

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool value) { return Put(value) != nullptr; }
  bool number_integer(Json::number_integer_t value) { return Put(value) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(value) != nullptr; }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value) != nullptr; }
  bool string(Json::string_t& value) { return Put(std::move(value)) != nullptr; }
  bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  // Creates the member as null and keeps its address, so the next value lands there. A repeated
  // name finds the existing member, so the later value replaces the earlier one.
  bool key(Json::string_t& name) {
    slot_ = &(*open_.back())[name];
    return true;
  }
  // Returning false ends the parse; the fault is kept in the fields for ParseJson to word.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& problem) {
    failedAt = position;
    why = problem.what();
    return false;
  }

  bool tooDeep = false;
  std::optional<std::size_t> failedAt;
  std::string why;

 private:
  // Stores the value as the root, at the end of the innermost array, or in the slot of the last
  // key. The returned address is where the value now lives, which Open needs to go on filling it.
  Json* Put(Json value) {
    if (open_.empty()) return &(root_ = std::move(value));
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }
  bool Open(Json container) {
    // The check comes before the push, so 512 open containers are allowed and the 513th is
    // refused. The comma expression sets the flag and returns false, which stops the parser
    // without a call to parse_error, leaving failedAt empty.
    if (open_.size() >= size_t(kMaxJsonDepth)) return tooDeep = true, false;
    open_.push_back(Put(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Json*> open_;  // containers being filled, innermost last; they do not move while open
  Json* slot_ = nullptr;     // the member named by the last key
};

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> "syntax error ..."
std::string Reason(std::string what) {
  if (auto end = what.find("] "); what.starts_with("[json.exception.") && end != std::string::npos)
    what.erase(0, end + 2);
  if (what.starts_with("parse error"))
    if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
  // The parser quotes the whole token it read; a long string is cut to its start.
  constexpr size_t kShownToken = 40;
  if (auto token = what.find("last read: '"); token != std::string::npos) {
    // The marker is 12 characters long. The closing text is searched for in full because the token
    // may itself contain quotes; without it, the last quote in the message is taken as the end.
    size_t start = token + 12, end = what.find("'; expected", start);
    if (end == std::string::npos) end = what.rfind('\'');
    // A token of 100 characters keeps its first 40 and the other 60 become "..."; one of 40 or
    // fewer stays whole.
    if (end != std::string::npos && end > start + kShownToken)
      what.replace(start + kShownToken, end - start - kShownToken, "...");
  }
  return what;
}

std::string Where(std::string_view text, std::size_t position) {
  // A position beyond the text is clamped, so the column cannot point past the last byte.
  position = std::min(position, text.size());
  std::string_view read = text.substr(0, position);
  size_t line = 1 + size_t(std::count(read.begin(), read.end(), '\n'));
  size_t lineStart = read.rfind('\n');
  size_t column = lineStart == std::string_view::npos ? position : position - lineStart - 1;
  return std::to_string(line) + ":" + std::to_string(column);
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view shown, std::string& error) {
  Json root;
  Builder builder(root);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text, &builder, Json::input_format_t::json, true, /*ignore_comments=*/true);
  } catch (const Json::exception& problem) {
    builder.why = problem.what();
  }
  if (parsed) return root;
  // Depth is tested first because that stop leaves both failedAt and why empty.
  if (builder.tooDeep)
    error = std::string(shown) + ": not valid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) +
            " levels";
  else if (builder.failedAt)
    error = std::string(shown) + ":" + Where(text, *builder.failedAt) +
            ": not valid JSON: " + Reason(builder.why);
  else
    error = std::string(shown) + ": not valid JSON: " + Reason(builder.why);
  return std::nullopt;
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string& error,
                                 const std::string& shown) {
  std::string label = shown.empty() ? file.string() : shown;
  auto text = ReadTextFile(file, error, label);
  if (!text) return std::nullopt;
  return ParseJson(*text, label, error);
}

}  // namespace engine
