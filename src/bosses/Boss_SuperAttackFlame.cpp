/*
 * Places a flame on the ground under the player and runs it through warning, burning and removal.
 * Start picks the look, finds the ground and schedules TurnOn, which schedules TurnOff, which
 * schedules the object's destruction. The box collider is enabled only while the flame burns and
 * has not yet hurt the player, so contact during the warning does nothing.
 */
#include "bosses/Boss_SuperAttackFlame.h"

#include "core/SoundManager.h"
#include "engine/base/Layers.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"
#include "player/Player.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kNames = DeclareEnum<Boss_SuperAttackFlame::EffectType>(
    {{"Effect1", Boss_SuperAttackFlame::EffectType::Effect1},
     {"Effect2", Boss_SuperAttackFlame::EffectType::Effect2},
     {"Effect3", Boss_SuperAttackFlame::EffectType::Effect3}});
// How far the ray reaches down, measured from its start 1 above the player's position.
constexpr float kSearchDown = 10;
constexpr float kCleanUpDelay = 1;  // seconds a spent column stays before it is removed

void ShowAll(std::vector<ObjectRef>& objects, bool show) {
  for (auto& o : objects)
    if (o) o->SetActive(show);
}
}  // namespace

void Boss_SuperAttackFlame::Declare(TypeBuilder<Boss_SuperAttackFlame>& t) {
  t.Field("layerGround", &Boss_SuperAttackFlame::layerGround);
  t.Field("timeOn", &Boss_SuperAttackFlame::timeOn).Min(0);
  t.Field("damage", &Boss_SuperAttackFlame::damage);
  t.Field("beginParticSys", &Boss_SuperAttackFlame::beginParticSys);
  t.Field("effectChoose", &Boss_SuperAttackFlame::effectChoose);
  t.Field("FX1", &Boss_SuperAttackFlame::FX1);
  t.Field("FX2", &Boss_SuperAttackFlame::FX2);
  t.Field("FX3", &Boss_SuperAttackFlame::FX3);
  t.Field("sound", &Boss_SuperAttackFlame::sound);
  t.Op("TurnOn", &Boss_SuperAttackFlame::TurnOn);
  t.Op("TurnOff", &Boss_SuperAttackFlame::TurnOff);
}

void Boss_SuperAttackFlame::Start() {
  // Taken before the lists are hidden; the chosen objects are hidden with the rest and come back
  // in TurnOn.
  ParticlsSys = effectChoose == EffectType::Effect1 ? FX1 : effectChoose == EffectType::Effect2 ? FX2 : FX3;
  ShowAll(FX1, false);
  ShowAll(FX2, false);
  ShowAll(FX3, false);
  box2D = gameObject().GetComponent<BoxCollider2D>();
  if (box2D) box2D->SetEnabled(false);
  const Player* player = hazards::FindPlayer();
  if (!player) return;
  // Starting 1 above the player's position keeps ground at that very height below the ray's start.
  // A player at y 3 gives a ray from 4 down to -6.
  const Vec2 from = player->gameObject().position().xy() + Vec2{0, 1};
  auto hit = Physics::Raycast(from, {0, -1}, kSearchDown, layerGround);
  if (!hit) {
    if (beginParticSys) beginParticSys->SetActive(false);
    // This path never schedules TurnOn, so the object just waits out the delay with its glow off.
    Destroy(gameObject(), kCleanUpDelay);
    return;
  }
  placed_ = true;
  gameObject().SetPosition({hit->point.x, hit->point.y, 0});
  // timeOn is used twice: with 1, the flame lights 1 second after Start, goes out at 2 and is
  // removed at 3.
  Invoke("TurnOn", timeOn);
}

void Boss_SuperAttackFlame::TurnOn() {
  lit_ = true;
  if (box2D) box2D->SetEnabled(true);
  ShowAll(ParticlsSys, true);
  SoundManager::PlaySfx(sound);
  Invoke("TurnOff", timeOn);
}

void Boss_SuperAttackFlame::TurnOff() {
  lit_ = false;
  ShowAll(ParticlsSys, false);
  if (box2D) box2D->SetEnabled(false);
  if (beginParticSys) beginParticSys->SetActive(false);
  Destroy(gameObject(), kCleanUpDelay);
}

void Boss_SuperAttackFlame::OnTriggerEnter2D(Collider2D& other) {
  if (hitPlayer) return;
  auto* player = other.gameObject().GetComponentInParent<Player>();
  if (!player) return;
  const auto hiding = Layers::NameToLayer("HidingZone");
  // Returns without setting hitPlayer, so a player hidden at this contact can still be hurt by a
  // later one.
  if (hiding && player->gameObject().layer() == *hiding) return;
  player->TakeDamage(damage, {0, 0}, &gameObject(), {0, 0, 0});
  hitPlayer = true;
  // The hit ends only the damage; the flame stays visible until TurnOff.
  if (box2D) box2D->SetEnabled(false);
}

INKBLADE_COMPONENT(Boss_SuperAttackFlame)
