#pragma once
// Scenes for the player's attacks and the bullets: the player's layers plus "Projectile", a sound
// manager on a silent mixer (so played sounds can be counted), a fresh store, a game manager that names
// the enemy layer, dart templates made in code, and targets that record the hits they take.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PlayerScene.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "engine/object/Template.h"
#include "player/DamageInterfaces.h"
#include "player/MeleeAttack.h"
#include "player/RangeAttack.h"
#include "player/SimpleProjectile.h"

namespace player_test {

constexpr int kProjectile = 13;

/// Records the hits it takes.
class HitRecorder : public engine::Component, public ICanTakeDamage {
 public:
  void TakeDamage(int damage, engine::Vec2, engine::SceneObject* instigator, engine::Vec3) override {
    ++hits;
    total += damage;
    damages.push_back(damage);
    lastInstigator = instigator;
  }
  int hits = 0, total = 0;
  std::vector<int> damages;
  engine::SceneObject* lastInstigator = nullptr;
};

class AttackSceneTest : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    engine::Layers::SetName(kProjectile, "Projectile");
    engine::SaveStore::Close();  // a fresh in-memory store
    engine::SaveStore::DeleteAll();
    GlobalValue::Forget();
    engine::Log::SetQuiet(true);
    engine::AudioMixer::Init(true);
    scene().CreateObject("Sound").AddComponent<SoundManager>();
    game = &scene().CreateObject("GameManager").AddComponent<GameManager>();
    game->enemyLayer = engine::LayerMask::Of(kEnemies);
    game->groundLayer = engine::LayerMask::Of(kGround);
  }
  void TearDown() override {
    engine::AudioMixer::StopAll();
    engine::Log::SetQuiet(false);
    PlayerSceneTest::TearDown();
  }

  /// A template of one bullet object on the "Projectile" layer; `bullet` adds to (or overrides) the
  /// fields of its SimpleProjectile, which touches the enemies and the ground unless told otherwise.
  const engine::ObjectTemplate* DartTemplate(const nlohmann::json& bullet = nlohmann::json::object(),
                                             const std::string& name = "Dart") {
    nlohmann::json fields = {{"type", "SimpleProjectile"},
                             {"Speed", 10},
                             {"LayerCollision", {"Enemies", "Ground", "Projectile"}},
                             {"timeToLive", 5}};
    if (bullet.is_object()) fields.update(bullet);
    nlohmann::json data = {
        {"name", name},
        {"tag", name},
        {"layer", "Projectile"},
        {"components", {{{"type", "BoxCollider2D"}, {"size", {0.3, 0.1}}, {"isTrigger", true}}, fields}}};
    return Keep(data);
  }
  /// A template of one object tagged `tag` (an effect to count).
  const engine::ObjectTemplate* Effect(const std::string& tag) { return Keep({{"name", tag}, {"tag", tag}}); }
  const engine::ObjectTemplate* Keep(const nlohmann::json& data) {
    std::vector<std::string> errors;
    templates_.push_back(
        engine::Templates::FromJson(data, data["name"].get<std::string>() + ".json", errors));
    EXPECT_TRUE(errors.empty()) << errors[0];
    return templates_.back().get();
  }

  /// A 0.6 x 1.2 target standing with its feet at `feet`, on the enemy layer.
  HitRecorder& Target(engine::Vec2 feet, int layer = kEnemies) {
    auto& o = Box({feet.x, feet.y + 0.6f}, {0.6f, 1.2f}, "Enemy", layer);
    return o.AddComponent<HitRecorder>();
  }

  /// A player with a sword and darts; `configure` sets the attack fields before the first frame.
  template <class Configure>
  Player& ArmedPlayer(engine::Vec2 centre, Configure configure) {
    return MakePlayer(centre, [&](Player& p) {
      auto& o = p.gameObject();
      auto& point = scene().CreateObject("MeleePoint", &o);
      point.SetLocalPosition({0.5f, 0, 0});
      auto& sword = o.AddComponent<MeleeAttack>();
      sword.MeleePoint = &point;
      sword.areaSize = 0.5f;
      sword.CollisionMask =
          engine::LayerMask{engine::LayerMask::Of(kEnemies).value | engine::LayerMask::Of(kProjectile).value};
      sword.damageToGive = 25;
      sword.playEarthQuakeOnHit = false;
      auto& darts = o.AddComponent<RangeAttack>();
      darts.Projectile = DartTemplate();
      darts.ProjectilePower = DartTemplate({}, "PowerDart");
      darts.standToFire = false;
      configure(p, sword, darts);
    });
  }

  /// Voices now playing `clip`.
  static int Playing(const engine::AudioClip& clip) {
    int n = 0;
    for (const auto& v : engine::AudioMixer::Voices()) n += v.clip == clip.name;
    return n;
  }
  /// The bullets in flight, oldest first.
  static std::vector<SimpleProjectile*> Flying() { return engine::FindObjectsOfType<SimpleProjectile>(); }

  void Floor() { PlayerSceneTest::Floor(-20, 40, 0); }

  GameManager* game = nullptr;
  std::vector<std::unique_ptr<engine::ObjectTemplate>> templates_;
  engine::AudioClip shout{"shout", std::vector<int16_t>(44100, 100), 44100, false};
};

}  // namespace player_test
