#pragma once
// The arena entrance: the first time the player walks in it stops the player, shows the boss, changes
// the music and starts the fight.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class BossManager;

class BOSS_TRIGGER : public engine::Component {
 public:
  bool hideBossOnStart = false;
  engine::Ref<BossManager> bossObject;  ///< the level's boss when unset
  const engine::AudioClip* soundDetectPlayer = nullptr;
  bool changeMusic = true;
  const engine::AudioClip* music = nullptr;
  float musicVolume = 0.8f;
  bool isWorked = false;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<BOSS_TRIGGER>& t);

 private:
  engine::Task ShowBoss();
};
