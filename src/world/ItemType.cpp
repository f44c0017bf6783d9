#include "world/ItemType.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/base/Layers.h"
#include "engine/base/Random.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/object/Scene.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kItemTypes =
    DeclareEnum<ItemType::Type>({{"coin", ItemType::Type::coin},
                                 {"dart", ItemType::Type::dart},
                                 {"hearth", ItemType::Type::hearth},
                                 {"tripleDart", ItemType::Type::tripleDart}});
constexpr float kRiseCheckDelay = 0.1f;  // seconds before the first look at the vertical speed
}  // namespace

void ItemType::Declare(TypeBuilder<ItemType>& t) {
  t.Field("itemType", &ItemType::itemType);
  t.Field("amount", &ItemType::amount).Min(0);
  t.Field("soundVol", &ItemType::soundVol).Min(0);
  t.Field("sound", &ItemType::sound);
  t.Field("gravity", &ItemType::gravity);
  t.Field("timeLiveAfterSpawned", &ItemType::timeLiveAfterSpawned).Min(0);
  t.Field("forceSpawn", &ItemType::forceSpawn);
  t.Field("effect", &ItemType::effect);
}

void ItemType::Init(bool useGravity, Vec2 pushForce) {
  gravity = useGravity;
  if (gravity) allowCollect = false;
  if (pushForce.SqrLength() >= 1e-10f) forceSpawn = pushForce;
}

// A placed item is takeable from its creation (its first frame may wait while it sleeps far away).
void ItemType::Awake() {
  if (!gravity) BecomeTakeable();
}

void ItemType::Start() {
  if (gravity)
    StartCoroutine(TossSequence());
  else
    BecomeTakeable();
}

void ItemType::BecomeTakeable() {
  if (auto* collider = gameObject().GetComponent<Collider2D>()) collider->SetIsTrigger(true);
  allowCollect = true;
}

// The item keeps its trigger for the player and lands on a solid copy of its shape on a child that
// touches only the ground: a solid collider on the item itself would meet the player as a wall, never
// as a touch.
Task ItemType::TossSequence() {
  SceneObject& item = gameObject();
  if (auto* collider = item.GetComponent<Collider2D>()) {
    collider->SetIsTrigger(true);
    SceneObject& feet = item.scene()->CreateObject("Landing", &item);
    if (auto layer = Layers::NameToLayer("IgnoreAll")) feet.SetLayer(*layer);
    auto& solid = feet.AddComponent<CircleCollider2D>();
    solid.SetRadius(std::max(0.05f, collider->bounds().Size().x * 0.5f));
  }
  Rigidbody2D& body =
      item.GetComponent<Rigidbody2D>() ? *item.GetComponent<Rigidbody2D>() : item.AddComponent<Rigidbody2D>();
  rig = &body;
  body.SetFreezeRotation(true);
  // The default x is negative: the bound is its size either way.
  const float sideways = std::abs(forceSpawn.x);
  body.SetVelocity({Random::Range(-sideways, sideways), forceSpawn.y});

  co_await WaitForSeconds(kRiseCheckDelay);
  while (rig && rig->velocity().y > 0) co_await NextFrame();
  allowCollect = true;
  co_await WaitForSeconds(timeLiveAfterSpawned);
  Destroy(gameObject());
}

void ItemType::Collect() {
  if (!allowCollect || isCollected) return;
  isCollected = true;
  Give();
  SoundManager::PlaySfx(sound, soundVol);
  if (effect) Pool::Spawn(*effect, gameObject().position());
  Destroy(gameObject());
}

void ItemType::Give() {
  ::Player* player = GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
  switch (itemType) {
    case Type::coin:
      GlobalValue::SetSavedCoins(GlobalValue::SavedCoins() + amount);
      break;
    case Type::dart:
      if (GameManager::Instance) GameManager::Instance->AddBullet(amount);
      break;
    case Type::hearth:
      if (player) player->GiveHealth(amount, &gameObject());
      break;
    case Type::tripleDart:
      if (player) player->SetTripleDarts();
      break;
  }
}

INKBLADE_COMPONENT(ItemType)
