#pragma once
// Breaking text into lines and placing lines in a box, independent of how the glyphs are drawn.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class UiHorizontalAlign { Left, Center, Right };
enum class UiVerticalAlign { Top, Middle, Bottom };

/// Width of a piece of UTF-8 text in pixels.
using UiMeasure = std::function<float(std::string_view)>;

class UiTextLayout {
 public:
  /// The lines of `text`. "\n" always starts a new line (empty lines are kept). With `maxWidth` > 0 a
  /// line also breaks at the last space that keeps it within maxWidth (the space is dropped), and a
  /// word wider than maxWidth on its own breaks between characters (never inside a UTF-8 sequence).
  /// Empty text has no lines.
  static std::vector<std::string> Wrap(std::string_view text, float maxWidth, const UiMeasure& measure);
  /// Offset of something `size` long inside a box `boxSize` long: 0 for the start, centred, or at the end.
  static float Align(float size, float boxSize, int where);
  static float AlignX(float width, float boxWidth, UiHorizontalAlign a) {
    return Align(width, boxWidth, int(a));
  }
  /// Offset from the box's top.
  static float AlignY(float height, float boxHeight, UiVerticalAlign a) {
    return Align(height, boxHeight, int(a));
  }
};

}  // namespace engine
