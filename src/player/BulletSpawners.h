#pragma once
// One-shot spawners of bullets, placed by bosses: on activation each launches its bullets from its own
// position, then switches itself off. SpreadBullet fires a ring, evenly spaced; TornadoBullet fires one
// bullet to the right and, with TA_twoDirection, one to the left.
#include <string>

#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class SpreadBullet : public engine::Component, public ICheckedData {
 public:
  int numberBullet = 10;
  int damagePerBullet = 50;
  const engine::ObjectTemplate* projectile = nullptr;  ///< a template carrying a Projectile
  float bulletSpeed = 5;                               ///< units per second

  std::string DataProblem() const override;
  void OnEnable() override;
  static void Declare(engine::TypeBuilder<SpreadBullet>& t);
};

class TornadoBullet : public engine::Component, public ICheckedData {
 public:
  bool TA_twoDirection = true;
  int damagePerBullet = 50;
  const engine::ObjectTemplate* projectile = nullptr;  ///< a template carrying a Projectile
  float bulletSpeed = 5;                               ///< units per second
  const engine::AudioClip* sound = nullptr;

  void Init(bool _TA_twoDirection, int _damagePerBullet, float _bulletSpeed);
  std::string DataProblem() const override;
  void OnEnable() override;
  static void Declare(engine::TypeBuilder<TornadoBullet>& t);
};
