#pragma once
// Drawing straight into the pixels a software renderer draws into, for the two draws that fill most of a
// frame: an image at 1:1 with per-pixel alpha, and a blended solid rectangle. The pixels are SDL's own (the
// same arithmetic as its blitters; BlendsLikeSdl checks that on this machine), but the work is less: an
// image is kept as rows of runs, so opaque runs are copied whole, clear ones skipped and only the pixels in
// between blended, and a fill blends through a table per channel instead of dividing per pixel.
#include <SDL.h>

#include <vector>

namespace engine {

/// An image for the canvas: ARGB8888 pixels and, per row, its runs of opaque and of partly clear pixels
/// (fully clear pixels belong to no run).
class CanvasImage {
 public:
  struct Run {
    int start = 0, length = 0;
    bool opaque = false;
  };

  /// Takes `pixels` (ARGB8888; owned from here on) and finds its runs.
  explicit CanvasImage(SDL_Surface* pixels);
  ~CanvasImage();
  CanvasImage(const CanvasImage&) = delete;
  CanvasImage& operator=(const CanvasImage&) = delete;

  SDL_Surface* pixels() const { return pixels_; }
  const Run* RowBegin(int y) const { return runs_.data() + rowStart_[y]; }
  const Run* RowEnd(int y) const { return runs_.data() + rowStart_[y + 1]; }

 private:
  SDL_Surface* pixels_;
  std::vector<Run> runs_;
  std::vector<int> rowStart_;  // runs of row y: [rowStart_[y], rowStart_[y + 1])
};

/// Which of SDL's blends the pixels must match: its 1:1 blit's, used for an image drawn at its own size or
/// mirrored (which SDL scales apart first), or its scaling blit's, used when SDL scales an image as it
/// draws it; the two round differently.
enum class SdlBlend { Blit, ScalingBlit };

/// Draws into an ARGB8888 surface (the renderer's target: flush the renderer before drawing here).
class SoftwareCanvas {
 public:
  explicit SoftwareCanvas(SDL_Surface* target) : target_(target) {}

  /// Blends `image` onto the target with its top-left corner at (x, y), clipped to the target.
  void Copy(const CanvasImage& image, int x, int y, SdlBlend blend) const;
  /// Blends `color` over `rect`, clipped to the target.
  void Fill(const SDL_Rect& rect, SDL_Color color) const;

  /// True when SDL's software renderer blends images and fills on this machine to the very pixels the
  /// canvas gives (checked once, on a small test image).
  static bool BlendsLikeSdl();

 private:
  SDL_Surface* target_;
};

}  // namespace engine
