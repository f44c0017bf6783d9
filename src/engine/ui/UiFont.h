#pragma once
// The interface's font. Found at first use, in this order: the path given to SetPath, the file named by
// the environment variable INKBLADE_FONT, then DejaVu Sans from /usr/share/fonts/truetype/dejavu/. The
// bold face is the file next to the regular one with "-Bold" before the extension, or the regular face
// drawn bold when there is none. Works without a window (headless runs).
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class UiFont {
 public:
  /// Uses this TrueType file from now on (an empty path goes back to the usual search).
  static void SetPath(const std::string& regularFile, const std::string& boldFile = "");
  /// The file the regular or bold face is read from.
  static std::string PathFor(bool bold);
  /// The face at `pixelSize` (cached), or nullptr with an error logged once when no font can be opened.
  static TTF_Font* Get(int pixelSize, bool bold = false);
  /// Raised whenever the faces change (SetPath, Shutdown), so cached text knows to draw itself again.
  static unsigned Generation();
  /// Closes every face (before shutting SDL down).
  static void Shutdown();
};

}  // namespace engine
