#pragma once
// The root of an interface tree. The canvas covers the whole logical screen; its widgets are laid out in
// reference pixels (1280x720 by default) and scaled to the screen, so data written for the reference size
// fits any screen. Several canvases draw in sortingOrder (lowest first, so the highest is on top); equal
// orders draw in creation order. A canvas below another canvas is an ordinary part of the outer tree.
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;

class UiCanvas : public Component {
 public:
  UiCanvas();
  ~UiCanvas() override;

  int sortingOrder = 0;
  Vec2 referenceResolution{1280, 720};  ///< layout size the data is written for, pixels
  /// How the scale follows the screen: 0 by width, 1 by height, between them a blend.
  float matchWidthOrHeight = 0.5f;

  /// Logical screen pixels per reference pixel.
  float ScaleFactor() const;
  /// The frame covering the screen, in reference pixels.
  UiFrame Frame() const;
  /// True when no canvas lies above this one.
  bool IsRoot() const;

  /// Active, enabled root canvases in drawing order (the last one is on top). The list is remade by the
  /// next call: copy it to keep it across anything that may draw or make canvases.
  static const std::vector<UiCanvas*>& RootsInDrawOrder();
  /// The outermost canvas above or on `object`, or nullptr.
  static UiCanvas* RootOf(const SceneObject& object);
  /// The logical screen size in pixels (Graphics::LogicalSize; 1280x720 before the screen exists).
  static Vec2 ScreenSize();

  static void Declare(TypeBuilder<UiCanvas>& t);
};

}  // namespace engine
