/*
 * Hands the engine this game's meaning for Tiled maps: the root component, the sorting layer and
 * the named surfaces, then calls Register last.
 */
#include "core/LevelFormat.h"

#include "engine/tiled/TiledLevel.h"

void RegisterLevelFormat() {
  using engine::TiledLevel;
  TiledLevel::SetRootComponent("LevelMapType");
  TiledLevel::SetDefaultSortingLayer("Ground");
  TiledLevel::AddSurfaceKind("platform", "Through", false);
  TiledLevel::AddSurfaceKind("stickwall", "StickWall", false);
  TiledLevel::AddSurfaceKind("noslide", "NoSliding", false);
  TiledLevel::AddSurfaceKind("deadzone", "DeadZone", true);
  TiledLevel::Register();
}
