/*
 * Turns script text into events ordered by frame, and writes single events back as text. Load
 * hands the file's text to Parse, which cuts it into lines and words and has ReadEvent fill one
 * Event from a line that has words. The readers report a bad word by returning false with
 * `problem` set; Parse puts the file name and line number before it and gives up at the first one.
 * EventsAt uses binary search, so it depends on Parse having refused a frame lower than the one
 * before.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/base/TextFile.h"

namespace engine {
namespace {

// The words are views into the text behind `line`, so that text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  // '\r' counts as space, so in a file with CR LF line ends the last word still compares equal to
  // "down" or "up".
  constexpr std::string_view kSpace = " \t\r\v\f";
  std::vector<std::string_view> words;
  std::size_t start = line.find_first_not_of(kSpace);
  while (start != std::string_view::npos) {
    const std::size_t end = std::min(line.find_first_of(kSpace, start), line.size());
    words.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(kSpace, end);
  }
  return words;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Sets `problem` and returns false when `word` is not a frame number.
bool ReadFrame(std::string_view word, int& frame, std::string& problem) {
  // from_chars alone would take "-5", so the digits are checked as well. The check also picks the
  // message: "99999999999" is all digits but does not fit an int, so it is reported as too large.
  const bool digits = std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), frame);
  if (digits && ec == std::errc() && end == word.data() + word.size()) return true;
  problem = digits ? "frame " + std::string(word) + " is too large"
                   : Quoted(word) + " is not a frame number (expected a whole number from 0)";
  return false;
}

bool ReadCoordinate(std::string_view word, float limit, const char* axis, float& value,
                    std::string& problem) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) {
    problem = std::string("pointer ") + axis + " " + Quoted(word) + " is not a number";
    return false;
  }
  // Both edges are allowed, so x may be 1280. The test is negated so that "nan", which from_chars
  // accepts, is refused too.
  if (!(value >= 0 && value <= limit)) {
    problem = std::string("pointer ") + axis + " " + std::string(word) + " is outside the screen (0 to " +
              std::to_string(int(limit)) + ")";
    return false;
  }
  return true;
}

bool ReadPointer(const std::vector<std::string_view>& words, InputScript::Event& event,
                 std::string& problem) {
  if (words.size() != 5) {
    problem = "a pointer line is FRAME pointer X Y down|up";
    return false;
  }
  event.kind = InputScript::Event::Kind::Pointer;
  return ReadCoordinate(words[2], InputScript::kScreenSize.x, "x", event.position.x, problem) &&
         ReadCoordinate(words[3], InputScript::kScreenSize.y, "y", event.position.y, problem);
}

// Reads one line with its comment removed and at least one word.
bool ReadEvent(const std::vector<std::string_view>& words, InputScript::Event& event, std::string& problem) {
  if (!ReadFrame(words.front(), event.frame, problem)) return false;
  if (words.size() == 1) {
    problem = "expected an action and down or up after the frame";
    return false;
  }
  const std::string_view last = words.back();
  if (last != "down" && last != "up") {
    problem = "expected 'down' or 'up' as the last word, got " + Quoted(last);
    return false;
  }
  event.down = last == "down";
  if (words.size() == 2) {
    problem = "missing the action name before " + Quoted(last);
    return false;
  }
  // Only the second word is tested, so "10 D pointer up" is still an action.
  if (words[1] == "pointer") return ReadPointer(words, event, problem);
  for (std::size_t i = 1; i + 1 < words.size(); ++i) {
    if (i > 1) event.action += ' ';
    event.action += words[i];
  }
  return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& fileNameForErrors,
                                              std::string& error) {
  InputScript script;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // The last line may lack a newline: `end` then becomes the text size and `start` one more,
    // which ends the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    line = line.substr(0, line.find('#'));
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;

    Event event;
    event.line = lineNumber;
    std::string problem;
    // The order is checked only once the line was read without a problem, so the first message is
    // kept. Equal frames pass.
    if (ReadEvent(words, event, problem) && !script.events.empty() &&
        event.frame < script.events.back().frame) {
      problem = "frame " + std::to_string(event.frame) + " comes after frame " +
                std::to_string(script.events.back().frame) + "; lines must be in frame order";
    }
    if (!problem.empty()) {
      error = fileNameForErrors + ":" + std::to_string(lineNumber) + ": " + problem;
      return std::nullopt;
    }
    script.events.push_back(std::move(event));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  auto text = ReadTextFile(path, error);
  if (!text) return std::nullopt;
  return Parse(*text, path, error);
}

std::string InputScript::FormatEvent(const Event& event) {
  std::string line = std::to_string(event.frame) + " ";
  if (event.kind == Event::Kind::Action) {
    line += event.action;
  } else {
    char number[32];
    line += "pointer";
    for (float coordinate : {event.position.x, event.position.y}) {
      // Without a precision, to_chars writes the shortest text that reads back as the same float,
      // so 640 becomes "640".
      auto end = std::to_chars(number, number + sizeof number, coordinate).ptr;
      line += " " + std::string(number, end);
    }
  }
  return line + (event.down ? " down" : " up");
}

// The range is half open: with frames 5, 10, 10, 25, asking for 10 copies indexes 1 and 2, while
// asking for 7 puts both ends at index 1 and returns an empty list.
std::vector<InputScript::Event> InputScript::EventsAt(int frame) const {
  auto first = std::lower_bound(events.begin(), events.end(), frame,
                                [](const Event& e, int f) { return e.frame < f; });
  auto last = std::upper_bound(first, events.end(), frame, [](int f, const Event& e) { return f < e.frame; });
  return {first, last};
}

}  // namespace engine
