#pragma once
// Copies of images scaled once to the size they are drawn at. A software renderer (headless runs, and
// machines without a graphics driver) scales and blends an image pixel by pixel on a slow path; a copy
// already at the drawn size goes through its fast 1:1 blending path instead, or through a SoftwareCanvas.
// A copy is made only for a size drawn in an earlier frame too (a zoom that changes the size every frame
// makes none), and one not drawn for a while is dropped.
#include <SDL.h>

#include <memory>

#include "engine/render/SoftwareCanvas.h"

namespace engine {

struct ScaledCopy {
  SDL_Texture* texture = nullptr;      ///< for the renderer's own drawing (tinted, say)
  std::unique_ptr<CanvasImage> image;  ///< the same pixels, for a SoftwareCanvas
};

class ScaledCopies {
 public:
  /// The copy of `source` (a rectangle of `pixels`) at `width` x `height`, mirrored by `flip`, made in
  /// the second frame that asks for it; nullptr before that or when it cannot be made.
  static const ScaledCopy* Find(SDL_Renderer* renderer, SDL_Surface* pixels, const SDL_Rect& source,
                                int width, int height, SDL_RendererFlip flip);
  /// Ends a frame: copies not drawn for a while are dropped.
  static void EndFrame();
  /// Drops the copies of `pixels` (before those pixels are replaced or freed).
  static void Forget(const SDL_Surface* pixels);
  /// Drops every copy (before the renderer goes).
  static void Clear();
};

}  // namespace engine
