// How an enemy appears and how it reacts to seeing the player: the warning icon, the delay before it
// gives chase, and the rush at the player.
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "enemies/Enemy.h"
#include "engine/object/Object.h"
#include "player/Player.h"

using namespace engine;

namespace {
// The rush has no end of its own: RushIntoPlayer schedules the removal of the enemy this long
// after it starts.
constexpr float kRushLifetime = 2;  // seconds a rushing enemy lives
constexpr Vec2 kRushAimAbovePlayer{0, 0.5f};
}  // namespace

// The entrance is handled first and the start action second, so an action works on top of whatever
// state the entrance set.
void Enemy::StartBehavior() {
  switch (startBehavior) {
    case STARTBEHAVIOR::NONE:
      SetEnemyState(ENEMYSTATE::WALK);
      break;
    case STARTBEHAVIOR::EATING:
      EatingPlayer();
      break;
    case STARTBEHAVIOR::BURROWUP:
      SoundManager::PlaySfx(soundSpawn);
      SetEnemyState(ENEMYSTATE::SPAWNING);
      AnimSetTrigger("spawn");
      Invoke("FinishSpawning", spawnDelay);
      break;
    case STARTBEHAVIOR::PARACHUTE:
      SetEnemyState(ENEMYSTATE::WALK);
      Parachute(true);
      break;
    case STARTBEHAVIOR::JUMPUP:
      SetEnemyState(ENEMYSTATE::WALK);
      velocity.y = jumpShowUpForce;
      break;
  }
  switch (startAction) {
    case STARTACTION::CHASING:
      // A delay of 0 asks for no warning pause before the chase.
      DetectPlayer(0);
      break;
    case STARTACTION::AIMPLAYER:
      // This overwrites the configured speed, so the enemy stands in place although its state may
      // be WALK.
      moveSpeed = 0;
      allowLookAtPlayer_ = true;
      break;
    case STARTACTION::PATROL:
    case STARTACTION::STAND:
      break;
  }
}

void Enemy::ShowWarningIcon(bool show) {
  if (SceneObject* icon = warningIconDetectPlayer.get()) icon->SetActive(show);
}

// Further sightings are ignored until DismissDetectPlayer clears the flag, so the sound and the
// sequence are not restarted each time the player is seen.
void Enemy::DetectPlayer(float delayChase) {
  if (isPlayerDetected_) return;
  isPlayerDetected_ = true;
  SoundManager::PlaySfx(soundDetectPlayer);
  StartCoroutine(DetectSequence(delayChase));
}

void Enemy::DismissDetectPlayer() {
  isPlayerDetected_ = false;
}

Task Enemy::DetectSequence(float delayChase) {
  SetEnemyState(ENEMYSTATE::IDLE);
  ShowWarningIcon(true);
  co_await WaitForSeconds(delayChase);
  ShowWarningIcon(false);
  // An attack begun during the wait keeps its state: going on would force WALK over it and could
  // start the rush in its middle.
  if (enemyState == ENEMYSTATE::ATTACK) co_return;
  SetEnemyState(ENEMYSTATE::WALK);
  if (detectPlayerAct == DETECTPLAYER::RushIntoPlayer) RushIntoPlayer();
}

// The aim is taken once and not corrected later. From (0, 0) with the player at (3, 3.5) the point
// is (3, 4), 5 units away, so the direction is (0.6, 0.8).
void Enemy::RushIntoPlayer() {
  AnimSetTrigger("rushIntoPlayer");
  const Vec3 self = gameObject().position();
  Player* player = GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
  // Without a player the enemy aims just above itself: the direction becomes (0, 1) and it does
  // not turn.
  const Vec3 target = player ? player->gameObject().position() : self;
  rushIntoPlayerPoint = Vec2{target.x, target.y} + kRushAimAbovePlayer;
  const Vec2 toPoint = rushIntoPlayerPoint - Vec2{self.x, self.y};
  // An enemy already on the aim point gets a zero direction, since a vector of no length cannot be
  // normalized.
  rushIntoPlayerDirection = toPoint.Length() > 1e-5f ? toPoint.Normalized() : Vec2{};
  SetEnemyState(ENEMYSTATE::RUSHINTOPLAYER);
  SoundManager::PlaySfx(soundRushToPlayerAttack);
  const bool playerOnLeft = target.x<self.x, playerOnRight = target.x> self.x;
  if ((isFacingRight() && playerOnLeft) || (!isFacingRight() && playerOnRight)) Flip();
  Destroy(gameObject(), kRushLifetime);
}
