/*
 * Hands a tile map's colour fade to ColorFade's Start, naming TilemapFade as the type.
 */
#include "engine/tiled/TilemapFade.h"

#include "engine/object/TypeRegistry.h"

namespace engine {

INKBLADE_COMPONENT(TilemapFade)

void TilemapFade::FadeTilemap(TilemapRenderer& renderer, Color target, float duration) {
  Start<TilemapFade>(renderer, target, duration);
}

}  // namespace engine
