#pragma once
// Drawing of the interface, after the world: every active root canvas in sortingOrder, each tree from
// the root down (a parent before its children, siblings in order), images then texts on each object,
// in logical pixels, with the groups' alpha.
namespace engine {

class UiRenderer {
 public:
  /// Draws every active canvas tree.
  static void Render();
  /// Closes the fonts (before SDL shuts down); the next Render opens them again.
  static void Shutdown();
};

}  // namespace engine
