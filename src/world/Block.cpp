/*
 * Turns bumps from below into treasure, dead enemies and finally a spent block. BoxHit filters the
 * bumps and starts Bump, which gives treasure, strikes whatever stands on top, counts the bump and
 * calls Spend when none are left. The spawn point serves both the treasure and the search for
 * enemies. currentHitLeft and isWaitNextHit together decide whether a further bump counts.
 */
#include "world/Block.h"

#include "core/SoundManager.h"
#include "engine/base/Random.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kBlockTyleNames = DeclareEnum<Block::BlockTyle>(
    {{"Destroyable", Block::BlockTyle::Destroyable}, {"Rocky", Block::BlockTyle::Rocky}});

constexpr int kCrushingDamage = 10000;  // whatever stands on a bumped block does not survive it
}  // namespace

void Block::Declare(TypeBuilder<Block>& t) {
  t.Field("blockTyle", &Block::blockTyle);
  t.Field("maxHit", &Block::maxHit).Min(1);
  t.Field("pushEnemyUp", &Block::pushEnemyUp);
  t.Field("sizeDetectEnemies", &Block::sizeDetectEnemies).Min(0);
  t.Field("DestroyEffect", &Block::DestroyEffect);
  t.Field("Treasure", &Block::Treasure);
  t.Field("spawnPoint", &Block::spawnPoint);
  t.Field("imageBlockStatic", &Block::imageBlockStatic);
  t.Field("soundDestroy", &Block::soundDestroy);
  t.Field("soundDestroyVolume", &Block::soundDestroyVolume).Min(0);
  t.Field("soundSpawn", &Block::soundSpawn);
  t.Field("soundSpawnVolume", &Block::soundSpawnVolume).Min(0);
}

// An empty result means the data is fine. A block without treasure may omit the spawn point, since
// SpawnAt then falls back to the block's own position.
std::string Block::DataProblem() const {
  if (Treasure.empty() || spawnPoint) return {};
  return "Block.spawnPoint: a block with treasure needs a spawn point, the place over it where treasure "
         "appears";
}

void Block::Awake() {
  anim_ = gameObject().GetComponentInChildren<Animator>();
  spriteRenderer_ = gameObject().GetComponentInChildren<SpriteRenderer>();
}

void Block::Start() {
  // The count is 0 until this runs, and BoxHit ignores bumps while it is below 1. The same test
  // keeps a spent Rocky block from giving more.
  currentHitLeft = maxHit;
}

void Block::BoxHit() {
  if (isWaitNextHit || currentHitLeft < 1) return;
  isWaitNextHit = true;  // the head's other rays this frame find it waiting
  StartCoroutine(Bump());
}

Task Block::Bump() {
  const bool gaveTreasure = GiveTreasure();
  KillEnemiesOnTop();
  if (anim_) anim_->SetTrigger("hit");
  --currentHitLeft;
  // With maxHit 2, the first bump leaves 1 and the second leaves 0, which spends the block.
  // Whether this last bump gave treasure decides which sound is heard.
  if (currentHitLeft < 1) Spend(gaveTreasure);
  co_await NextFrame();
  isWaitNextHit = false;
}

Vec3 Block::SpawnAt() const {
  const SceneObject* point = spawnPoint.get();
  return point ? point->position() : gameObject().position();
}

bool Block::GiveTreasure() {
  if (Treasure.empty()) return false;
  // The index stays valid only because the integer Range leaves out its upper bound: three entries
  // give 0, 1 or 2.
  const ObjectTemplate* picked = Treasure[size_t(Random::Range(0, int(Treasure.size())))];
  // An empty entry in the list can be picked too, and then counts as a bump without treasure.
  if (!picked) return false;
  Instantiate(*picked, SpawnAt());
  SoundManager::PlaySfx(soundSpawn, soundSpawnVolume);
  return true;
}

void Block::KillEnemiesOnTop() {
  const auto enemies = Layers::NameToLayer("Enemies");
  if (!enemies) return;
  const Vec3 at = SpawnAt();
  // A cast of zero length in no direction is a plain overlap test of the circle round the spawn
  // point.
  for (const auto& hit :
       Physics::CircleCastAll(at.xy(), sizeDetectEnemies, {0, 0}, 0, LayerMask::Of(*enemies))) {
    if (!hit.object || hit.object->GetComponent<Block>()) continue;
    if (auto* target = hit.object->GetComponent<ICanTakeDamage>())
      target->TakeDamage(kCrushingDamage, {0, pushEnemyUp}, &gameObject(), {0, 0, 0});
  }
}

void Block::Spend(bool gaveTreasure) {
  if (blockTyle == BlockTyle::Rocky) {
    // Without a renderer or a spent picture the block keeps its look and its animator, but it
    // still takes no more bumps.
    if (!spriteRenderer_ || !imageBlockStatic) return;
    if (anim_) anim_->SetEnabled(false);  // else its animation would draw the block's old look again
    spriteRenderer_->sprite = imageBlockStatic;
    return;
  }
  // When the last bump gave treasure, the spawn sound has already played, so the breaking sound is
  // left out.
  if (!gaveTreasure) SoundManager::PlaySfx(soundDestroy, soundDestroyVolume);
  if (DestroyEffect) Instantiate(*DestroyEffect, gameObject().position());
  Destroy(gameObject());
}

INKBLADE_COMPONENT(Block)
