/*
 * Splits text at newlines, then fills each line with as many words as the caller's measure allows,
 * and computes alignment offsets. Wrap passes each paragraph to WrapParagraph, which turns to
 * BreakWord for a word too wide on its own; they append to one list of lines in reading order.
 */
#include "engine/ui/UiTextLayout.h"

namespace engine {

namespace {
/// Length in bytes of the UTF-8 sequence that starts at `text[i]`.
size_t SequenceLength(std::string_view text, size_t i) {
  size_t n = 1;
  while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

/// Splits a word too wide for a line into pieces that fit; the last piece is returned as the new line.
std::string BreakWord(std::string_view word, float maxWidth, const UiMeasure& measure,
                      std::vector<std::string>& lines) {
  std::string piece;
  for (size_t i = 0; i < word.size();) {
    size_t n = SequenceLength(word, i);
    std::string_view glyph = word.substr(i, n);
    // The test on piece lets a character wider than the line still be placed alone, so the loop
    // always moves on. At 10 pixels per character and a width of 30, "abcdefgh" pushes "abc" and
    // "def" and returns "gh".
    if (!piece.empty() && measure(piece + std::string(glyph)) > maxWidth) {
      lines.push_back(piece);
      piece.clear();
    }
    piece += glyph;
    i += n;
  }
  return piece;
}

void PushTrimmed(std::string line, std::vector<std::string>& lines) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  lines.push_back(std::move(line));
}

void WrapParagraph(std::string_view paragraph, float maxWidth, const UiMeasure& measure,
                   std::vector<std::string>& lines) {
  std::string line;
  size_t start = 0;
  while (true) {
    size_t space = paragraph.find(' ', start);
    size_t length = space == std::string_view::npos ? std::string_view::npos : space - start;
    std::string word(paragraph.substr(start, length));
    if (line.empty()) {
      // An empty line takes the word without a space before it, so leading spaces are dropped.
      line = measure(word) <= maxWidth ? word : BreakWord(word, maxWidth, measure, lines);
    } else if (std::string joined = line + " " + word; measure(joined) <= maxWidth) {
      line = std::move(joined);
    } else {
      PushTrimmed(std::move(line), lines);
      // The word that did not fit opens the next line; if it is broken, its last piece stays open
      // for the words that follow.
      line = measure(word) <= maxWidth ? word : BreakWord(word, maxWidth, measure, lines);
    }
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  PushTrimmed(std::move(line), lines);
}
}  // namespace

std::vector<std::string> UiTextLayout::Wrap(std::string_view text, float maxWidth, const UiMeasure& measure) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (true) {
    size_t newline = text.find('\n', start);
    std::string_view paragraph =
        text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (maxWidth > 0)
      WrapParagraph(paragraph, maxWidth, measure, lines);
    else
      lines.emplace_back(paragraph);
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
  return lines;
}

// `where` is the enumerator's position in either align enum, so their order must stay start,
// middle, end. Something larger than its box sticks out evenly when centred: 120 in 100 gives -10.
float UiTextLayout::Align(float size, float boxSize, int where) {
  if (where == 1) return (boxSize - size) * 0.5f;
  if (where == 2) return boxSize - size;
  return 0;
}

}  // namespace engine
