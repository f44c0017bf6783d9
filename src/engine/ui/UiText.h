#pragma once
// A text label drawn in its widget's rectangle with the interface font (UiFont.h).
//   text           UTF-8; "\n" starts a new line
//   fontSize       reference pixels (scaled with the canvas)
//   color          tint and opacity, multiplied with the groups' alpha
//   horizontalAlign / verticalAlign   Left, Center, Right / Top, Middle, Bottom inside the rectangle
//   wrap           breaks lines at the rectangle's width; without it lines run past the edge
//   bold           the bold face
//   raycastTarget  the label catches pointers (off by default, so labels on buttons pass touches on)
// The lines are drawn once into a texture that is kept until the text, size, face, alignment or wrap
// width changes; colour and opacity are applied when drawing, at no cost. The texture is held by
// Graphics (so it outlives a restart of the renderer) under a name the label returns when it goes.
#include <string>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/ui/UiTextLayout.h"

namespace engine {

struct Texture;
struct UiFrame;
template <class T>
class TypeBuilder;

class UiText : public Component {
 public:
  UiText();
  ~UiText() override;

  std::string text;
  int fontSize = 24;
  Color color;
  UiHorizontalAlign horizontalAlign = UiHorizontalAlign::Left;
  UiVerticalAlign verticalAlign = UiVerticalAlign::Top;
  bool wrap = true;
  bool bold = false;
  bool raycastTarget = false;

  void SetText(const std::string& value) { text = value; }

  /// Draws the text into `frame` with `alpha` from the groups above.
  void Draw(const UiFrame& frame, float alpha);
  /// Size in logical pixels of the text as last drawn (0 x 0 before).
  Vec2 RenderedSize() const { return renderedSize_; }
  /// Draws the lines into the texture now, for `frame` (Draw does it when needed); false when nothing
  /// shows or no font could be opened.
  bool Prepare(const UiFrame& frame);
  /// How many times the lines were drawn into the texture (each change of what the texture holds).
  int TextureBuilds() const { return builds_; }

  static void Declare(TypeBuilder<UiText>& t);

 private:
  // What the texture was drawn from, besides the text itself (kept apart, so checking it copies nothing).
  struct Look {
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;
    UiHorizontalAlign align = UiHorizontalAlign::Left;
    unsigned fontGeneration = 0;
    bool operator==(const Look&) const = default;
  };
  Look LookFor(const UiFrame& frame) const;
  bool Refresh(const Look& look);

  std::string slot_;  // name of the texture in Graphics, empty until the first drawing
  const Texture* texture_ = nullptr;
  std::string cachedText_;
  Look cachedLook_;
  bool cachedValid_ = false;
  Vec2 renderedSize_;
  bool reported_ = false;
  int builds_ = 0;
};

}  // namespace engine
