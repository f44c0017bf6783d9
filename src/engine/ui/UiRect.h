#pragma once
// The rectangle of an interface widget, placed against its parent's rectangle by anchors and a pivot.
//
// Layout units are the canvas's reference pixels (1280x720 unless the canvas says otherwise), and every
// layout value counts y UP from the bottom-left corner, as in the common engines' interface data:
// anchors (0, 0) are the parent's bottom-left corner and (1, 1) its top-right, pivot (0.5, 1) is the middle
// of the widget's top edge, a positive anchoredPosition.y moves the widget up. Only ScreenRect() and the
// pointer positions use logical screen pixels, y DOWN from the top-left, which is what drawing uses.
//
//   anchor box  = the part of the parent rectangle from anchorMin to anchorMax
//   size        = anchor box size + sizeDelta
//   pivot point = the anchor box's point at `pivot`, moved by anchoredPosition
//   rectangle   = `size`, placed so that its own `pivot` point lies on the pivot point
//
// The object's local scale scales the widget and everything below it about the pivot point (a health bar
// shrinks by its x scale); its position and rotation are not used. Below a canvas, an object without a
// UiRect covers its parent's rectangle.
#include "engine/base/Math.h"
#include "engine/object/Component.h"

namespace engine {

class SceneObject;
template <class T>
class TypeBuilder;

/// Where a widget lies: its rectangle in its own layout units and the mapping of those units to the screen.
struct UiFrame {
  Rect rect;                 ///< the widget's rectangle, layout units, y up
  Vec2 offset;               ///< screen pixels from the bottom-left = offset + scale * layout point
  Vec2 scale{1, 1};          ///< screen pixels per layout unit, per axis (negative when flipped)
  float screenHeight = 720;  ///< logical screen height in pixels, to turn y up into y down

  /// Logical screen pixel (y down) of a layout point.
  Vec2 ToScreen(Vec2 layoutPoint) const;
  /// Layout point of a logical screen pixel (y down); far away when the widget is scaled to nothing.
  Vec2 ToLayout(Vec2 screenPixel) const;
  /// The rectangle in logical screen pixels, y down: min is the top-left corner.
  Rect ScreenRect() const;
  /// The whole logical screen at one layout unit per pixel (widgets outside any canvas).
  static UiFrame Screen();
};

class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent rectangle, y from the bottom
  Vec2 anchorMax{0.5f, 0.5f};  ///< 0..1 of the parent rectangle, y from the bottom
  Vec2 pivot{0.5f, 0.5f};      ///< 0..1 of this rectangle, y from the bottom
  Vec2 anchoredPosition;       ///< layout units, y up: pivot point relative to the anchor box
  Vec2 sizeDelta{100, 100};    ///< layout units: size beyond the anchor box (the size when both anchors meet)

  /// This widget's frame inside its parent's frame.
  UiFrame Place(const UiFrame& parent) const;
  /// The current frame, laid out from the root canvas (or the screen when there is none) down.
  UiFrame Frame() const;
  /// The rectangle in logical screen pixels, y down.
  Rect ScreenRect() const { return Frame().ScreenRect(); }
  bool Contains(Vec2 screenPixel) const { return ScreenRect().Contains(screenPixel); }

  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  /// Covers the parent rectangle exactly.
  void Stretch();

  /// The frame of any object: its own UiRect when it has one, its parent's rectangle when not; the root
  /// canvas covers the screen.
  static UiFrame FrameOf(const SceneObject& object);
  /// The frame of `child` inside its parent's `parentFrame` (one step of FrameOf, for tree walks).
  static UiFrame ChildFrame(const UiFrame& parentFrame, const SceneObject& child);

  static void Declare(TypeBuilder<UiRect>& t);
};

}  // namespace engine
