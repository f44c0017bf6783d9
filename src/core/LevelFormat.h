#pragma once
// What this game's Tiled levels mean to the engine's level builder: the level descriptor on every level's
// root, the sorting layer of tile layers, and the surfaces tile kinds stand for.

/// Tells the engine how to build this game's levels and makes ".tmj" maps loadable as templates. Call once
/// at start-up, before any level is loaded.
void RegisterLevelFormat();
