#pragma once
// The ring of a button that recharges: an image filled from 0 (just used) to 1 (ready).
namespace engine {
class SceneObject;
class UiImage;
}  // namespace engine

/// The filled image on `button` or below it (the last one found), or nullptr.
engine::UiImage* FindCoolDownRing(const engine::SceneObject& button);
/// Fills `ring` (when set) by how much of `total` seconds has passed with `left` seconds to go.
void ShowCoolDownRing(engine::UiImage* ring, float total, float left);
