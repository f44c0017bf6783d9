// What a scripted run's end state tells about the level run: the game state, the player, the camera.
#include <nlohmann/json.hpp>

#include "camera/CameraFollow.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "engine/app/StateDump.h"
#include "engine/render/Camera.h"
#include "player/Controller2D.h"
#include "player/Player.h"

namespace {
// The switch has no default, so a compiler can warn when a new GameState lacks a case. The "?"
// after it covers a value that matches none.
const char* StateName(GameState s) {
  switch (s) {
    case GameState::Menu:
      return "Menu";
    case GameState::Playing:
      return "Playing";
    case GameState::Dead:
      return "Dead";
    case GameState::Finish:
      return "Finish";
    case GameState::Waiting:
      return "Waiting";
  }
  return "?";
}

// Reads the player without changing it. Position and velocity are written as [x, y] arrays, the z
// of the position being dropped.
nlohmann::json PlayerState(const Player& p) {
  engine::Vec3 pos = p.gameObject().position();
  nlohmann::json out = {{"position", {pos.x, pos.y}},
                        {"velocity", {p.velocity.x, p.velocity.y}},
                        {"health", p.Health()},
                        {"maxHealth", p.maxHealth},
                        {"isPlaying", p.isPlaying()},
                        {"isDead", p.isDead},
                        {"isBlinking", p.isBlinking},
                        {"isGrounded", p.isGrounded()},
                        {"wallSliding", p.wallSliding},
                        {"isUsingShield", p.isUsingShield},
                        {"isFacingRight", p.isFacingRight}};
  return out;
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("game", [] {
    // Written first and without a condition, so the dump has levelPlaying even in a scene with no
    // GameManager.
    nlohmann::json out = {{"levelPlaying", GlobalValue::levelPlaying}};
    if (GameManager* gm = GameManager::Instance.get()) {
      out["state"] = StateName(gm->State);
      out["currentCheckpoint"] = {gm->currentCheckpoint.x, gm->currentCheckpoint.y};
      out["Point"] = gm->Point;
      out["isHasKey"] = gm->isHasKey();
      // The player key is missing when the manager holds no player, so a reader must test for it.
      if (gm->Player) out["player"] = PlayerState(*gm->Player);
    }
    // Kept outside the manager's block: a scene with a camera but no GameManager still reports its
    // camera.
    if (engine::Camera* cam = engine::Camera::main()) {
      engine::Vec3 c = cam->gameObject().position();
      // This assigns the whole camera object, so it has to come before the limits are added; the
      // other way round it would wipe them.
      out["camera"] = {{"position", {c.x, c.y}}, {"orthographicSize", cam->orthographicSize}};
      // The limits go inside the camera entry as one flat array, lower corner first: corners (-5,
      // -2) and (40, 12) give -5, -2, 40, 12.
      if (CameraFollow* f = CameraFollow::Instance.get())
        out["camera"]["limits"] = {f->_min.x, f->_min.y, f->_max.x, f->_max.y};
    }
    return out;
  });
  return true;
}();
}  // namespace
