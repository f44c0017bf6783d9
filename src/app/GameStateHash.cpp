// What a replay's checks fingerprint of the level run: the game state and the player. Enemies, items and
// other kinds of objects that can drift add their own StateHash provider next to their code.
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "engine/app/StateHash.h"
#include "player/Controller2D.h"
#include "player/Player.h"

namespace {
void HashPlayer(engine::StateHasher& h, const Player& p) {
  h << p.gameObject().position() << p.velocity << p.velocityXSmoothing << p.Health() << p.isPlaying()
    << p.isDead << p.isBlinking << p.isGrounded() << p.wallSliding << p.wallDirX << p.timeToWallUnstick
    << p.numberOfJumpLeft << p.isUsingShield << p.isFacingRight << p.fd_timeCounter << p.isFrozen()
    << p.isFinish() << p.isDogging();
}

void HashGame(engine::StateHasher& h) {
  h << GlobalValue::levelPlaying;
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  h << int(gm->State) << gm->currentCheckpoint << gm->Point << gm->isHasKey() << gm->isInDialogue;
  if (gm->Player) HashPlayer(h, *gm->Player);
}

std::optional<engine::Vec2> PlayerPosition() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->Player) return std::nullopt;
  return gm->Player->gameObject().position().xy();
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateHash::AddProvider("game", HashGame);
  engine::StateHash::SetPositionSource(PlayerPosition);
  return true;
}();
}  // namespace
