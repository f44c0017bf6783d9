#pragma once
// Drawing the world: every active renderer (sprites, tile maps, lines, trails) sorted by sorting layer,
// then sorting order, then creation order, seen through the main camera (with its shake), after the
// parallax backdrops and before the interface's overlay pass.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/Camera.h"

namespace engine {

/// The named sorting layers, back to front, from assets/settings/sorting_layers.json (a list of names).
class SortingLayers {
 public:
  /// Position of `name` back to front; unknown names warn once and sort as "Default".
  static int IndexOf(std::string_view name);
  static const std::vector<std::string>& Names();
  /// Replaces the list (tests, tools); "Default" is added at the front when missing.
  static void SetNames(std::vector<std::string> names);
  /// Reads the settings file again from the data folders (the built-in list when there is none).
  static void Reload();
  /// Raised by every change of the list, so cached positions know to look again.
  static unsigned version();
};

/// Base of everything the world renderer sorts and draws.
class Renderer : public Component {
 public:
  /// Sorting layer name (see SortingLayers) and order within it; higher draws later (in front).
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  ~Renderer() override;
  /// Draws in logical pixels through `view`.
  virtual void Draw(const RenderView& view) = 0;
  /// False when this renderer has nothing to draw this frame (skipped before sorting).
  virtual bool HasContent() const { return true; }
  /// The sorting layer to draw in and the order within it (renderers may borrow another's).
  virtual int SortLayerIndex() const;
  virtual int SortOrder() const { return sortingOrder; }
  /// Creation number: renderers made earlier draw first among equals.
  unsigned long serial() const { return serial_; }

  /// Every live renderer, in no particular order (drawing sorts by layer, order, then serial).
  static const std::vector<Renderer*>& All();

 protected:
  Renderer();
  int CachedLayerIndex(const std::string& name) const;

 private:
  unsigned long serial_;
  size_t slot_;  // index in All(), so leaving the list costs the same however many renderers live
  mutable std::string cachedName_;
  mutable int cachedIndex_ = 0;
  mutable unsigned cachedVersion_ = ~0u;
};

struct RenderStats {
  int renderers = 0;  ///< renderers drawn
  int parallaxLayers = 0;
};

class WorldRenderer {
 public:
  /// Draws one frame: clears to the main camera's background, parallax layers, the sorted renderers,
  /// then the overlay pass. Without a main camera only the clear (black) and the overlay happen. Does
  /// nothing before Graphics::Init. The frame loop then calls Graphics::Present.
  static void Render();
  /// The interface's drawing, run after the world and before Present. Pass {} to remove it.
  static void SetOverlayPass(std::function<void()> pass);
  /// What the last Render drew.
  static RenderStats lastStats();
  /// The view of the main camera including its shake, as the last Render used it.
  static RenderView lastView();
};

}  // namespace engine
