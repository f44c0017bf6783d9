/*
 * Reads replay text into settings, checks and input positions, and writes the same format back.
 * Parse goes over the text twice: InputScript reads the input first, then the comment lines are
 * read here, the header up to its end and the checks after it. It keeps a copy of the text and the
 * line numbers of the input, from which WithChecks later rebuilds the file around new checks.
 * Stored line numbers start at 1, while loop indices start at 0.
 */
#include "engine/app/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "engine/base/TextFile.h"
#include "engine/input/InputScript.h"

namespace engine {
namespace {

// The views point into `text`, which must outlive them. A final newline adds no empty line:
// "a\nb\n" gives two lines, the same as "a\nb".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Trimming '\r' lets files with Windows line ends parse the same way.
std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\v\f";
  const std::size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  // Trimming before each pass means the line never starts with a separator, so each word has at
  // least one character and the loop ends.
  for (line = Trim(line); !line.empty(); line = Trim(line)) {
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    words.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return words;
}

// The text after the '#' of a comment line; nullopt for other lines.
std::optional<std::string_view> CommentBody(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line[0] != '#') return std::nullopt;
  return Trim(line.substr(1));
}

// The whole first word counts: "# checked by hand" stays a free comment, while a bare "# check" is
// a check line and fails in ReadCheck.
bool IsCheckLine(std::string_view line) {
  auto body = CommentBody(line);
  if (!body) return false;
  auto words = Words(*body);
  return !words.empty() && words[0] == "check";
}

bool IsKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

template <class T>
bool Read(std::string_view word, T& value, int base = 10) {
  // The floating-point from_chars has no base parameter, hence the two branches. As with option
  // values, the whole word must be consumed.
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<T>)
    result = std::from_chars(word.data(), word.data() + word.size(), value);
  else
    result = std::from_chars(word.data(), word.data() + word.size(), value, base);
  return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

std::optional<ReplayFile::Check> ReadCheck(std::string_view line) {
  // The caller must have tested the line with IsCheckLine, or the dereference has no value to
  // read. The five words include "check" itself, and 16 hex digits are all that a 64-bit hash
  // needs.
  auto words = Words(*CommentBody(line));
  ReplayFile::Check check;
  if (words.size() != 5 || !Read(words[1], check.frame) || check.frame < 0 || words[2].size() > 16 ||
      !Read(words[2], check.hash, 16) || !Read(words[3], check.position.x) ||
      !Read(words[4], check.position.y))
    return std::nullopt;
  return check;
}

}  // namespace

std::optional<ReplayFile> ReplayFile::Load(const std::string& path, std::string& error) {
  auto text = ReadTextFile(path, error);
  if (!text) return std::nullopt;
  return Parse(*text, path, error);
}

std::optional<ReplayFile> ReplayFile::Parse(std::string_view text, const std::string& fileNameForErrors,
                                            std::string& error) {
  // Input problems are reported before header or check problems, because the script is parsed
  // first.
  auto script = InputScript::Parse(text, fileNameForErrors, error);
  if (!script) return std::nullopt;
  auto fail = [&](std::size_t index, const std::string& problem) {
    error = fileNameForErrors + ":" + std::to_string(index + 1) + ": " + problem;
    return std::nullopt;
  };
  const std::vector<std::string_view> lines = Lines(text);
  auto title = lines.empty() ? std::nullopt : CommentBody(lines[0]);
  // The body is already trimmed, so a bare "# replay" fails: the space before "replay" needs a
  // name in front of it.
  if (!title || !title->ends_with(" replay"))
    return fail(0, "not a replay: its first line is '# <game> replay', as --record writes it");

  ReplayFile replay;
  replay.text = text;
  std::size_t i = 1;
  for (; i < lines.size(); ++i) {
    auto body = CommentBody(lines[i]);
    // An input line, a blank line or a check ends the header without being part of it, so `i`
    // stays on that line. A lone "#" does belong to the header and is stepped over. A title, three
    // settings and "#" make headerLines 5; without the "#" it is 4.
    if (!body || IsCheckLine(lines[i])) break;
    if (body->empty()) {
      ++i;
      break;
    }
    // The first colon splits the line, so a value may hold more of them: "a: b:c" gives "b:c".
    // With no colon the key is the whole body, and the test below refuses it.
    const std::size_t colon = body->find(':');
    const std::string_view key = Trim(body->substr(0, colon));
    if (colon == std::string_view::npos || !IsKey(key))
      return fail(i, "a header line is '# key: value' (key in lower case), got '" +
                         std::string(Trim(lines[i])) + "'");
    if (const Setting* first = replay.Find(key))
      return fail(
          i, "'" + std::string(key) + "' is set twice (first on line " + std::to_string(first->line) + ")");
    replay.settings.push_back({std::string(key), std::string(Trim(body->substr(colon + 1))), int(i + 1)});
  }
  replay.headerLines = int(i);

  for (; i < lines.size(); ++i) {
    if (!IsCheckLine(lines[i])) continue;
    auto check = ReadCheck(lines[i]);
    if (!check)
      return fail(i, "a check line is '# check FRAME HASH X Y', got '" + std::string(Trim(lines[i])) + "'");
    // Frames must strictly rise, so two checks of one frame are refused too. CompareCheck relies
    // on this, as it moves through the list in one direction.
    if (!replay.checks.empty() && check->frame <= replay.checks.back().frame)
      return fail(i, "the check of frame " + std::to_string(check->frame) +
                         " comes after the check of frame " + std::to_string(replay.checks.back().frame) +
                         "; checks go in frame order");
    check->line = int(i + 1);
    replay.checks.push_back(*check);
  }

  for (const auto& event : script->Events()) replay.inputLines.emplace_back(event.line, event.frame);
  // A check of frame N already counts N frames, but input in frame N needs N + 1 frames to be
  // played. With a last check at 120 and a last input at 130, the run lasts 131 frames.
  replay.endFrame = std::max(replay.checks.empty() ? 0 : replay.checks.back().frame, script->LastFrame() + 1);
  return replay;
}

const ReplayFile::Setting* ReplayFile::Find(std::string_view key) const {
  for (const Setting& setting : settings)
    if (setting.key == key) return &setting;
  return nullptr;
}

std::string ReplayFile::FormatHeader(std::string_view gameName, const std::vector<Setting>& header) {
  std::string out = "# " + std::string(gameName) + " replay\n";
  for (const Setting& setting : header) out += "# " + setting.key + ": " + setting.value + "\n";
  // The lone "#" closes the header, so that a comment after it is not read as a setting.
  return out + "#\n";
}

std::string ReplayFile::FormatCheck(int frame, const StateHash::Snapshot& snapshot) {
  // A state without a position is written as 0, 0, since a check line must have both numbers.
  const Vec2 at = snapshot.position.value_or(Vec2{});
  char line[96];
  std::snprintf(line, sizeof line, "# check %d %016" PRIx64 " %.3f %.3f", frame, snapshot.hash, double(at.x),
                double(at.y));
  return line;
}

std::string ReplayFile::WithChecks(const std::vector<Check>& newChecks) const {
  const std::vector<std::string_view> lines = Lines(text);
  std::string out;
  auto emit = [&](std::string_view line) { (out += line) += '\n'; };
  // `next` moves forward through newChecks across calls, so each check is written once, provided
  // the list is in frame order.
  auto next = newChecks.begin();
  auto emitChecksUpTo = [&](int frame) {
    // The test includes `frame` itself, because the check of frame 60 describes the state before
    // the input of frame 60.
    for (; next != newChecks.end() && next->frame <= frame; ++next)
      emit(FormatCheck(next->frame, {next->hash, next->position}));
  };
  // Comments wait here until the next input line shows which checks go ahead of them. With a new
  // check at 60, a comment and then input at frame 60, the output is check, comment, input.
  std::vector<std::string_view> comments;  // lead to the next input line
  auto input = inputLines.begin();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineNumber = int(i + 1);
    if (int(i) < headerLines) {
      emit(lines[i]);
    } else if (input != inputLines.end() && input->first == lineNumber) {
      emitChecksUpTo((input++)->second);
      for (std::string_view comment : comments) emit(comment);
      comments.clear();
      emit(lines[i]);
    } else if (!IsCheckLine(lines[i])) {
      comments.push_back(lines[i]);
    }
  }
  for (std::string_view comment : comments) emit(comment);
  // Checks later than the last input have no line to go before, so they end the file.
  emitChecksUpTo(std::numeric_limits<int>::max());
  return out;
}

}  // namespace engine
