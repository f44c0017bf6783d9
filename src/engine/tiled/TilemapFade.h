#pragma once
// The colour fade of a tile map (a wall that fades out when the player finds a secret, say).
#include "engine/render/ColorFade.h"
#include "engine/tiled/TilemapRenderer.h"

namespace engine {

class TilemapFade : public ColorFade<TilemapRenderer> {
 public:
  /// Fades `renderer` to `target` in `duration` seconds, replacing a fade of the same tile map still running.
  static void FadeTilemap(TilemapRenderer& renderer, Color target, float duration);
};

}  // namespace engine
