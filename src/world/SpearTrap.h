#pragma once
// A row of spears hidden in the ground: the first two stick out a little as a warning. When the player
// steps into the trap's check box the spears shoot out one after another, each along its path, once.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class SpearTrap : public engine::Component {
 public:
  const engine::ObjectTemplate* spearObj = nullptr;  ///< one spear, with a collider that hurts
  int numberOfSpear = 5;
  float widthOfSpear = 0.3f;
  bool arrangeToRight = false;
  engine::Vec2 offset{};
  /// Paths of the first spear, the second and all others, relative to each spear's position.
  std::vector<engine::Vec3> localWaypoints0, localWaypoints1, localWaypoints;
  std::vector<engine::ObjectRef> spearList;
  float speed = 10;           ///< units per second along a path
  float delayWarning = 0.5f;  ///< after each of the first two spears
  float delayPerSpear = 0.1f;
  const engine::AudioClip* sound = nullptr;
  engine::Vec2 checkSize{0.5f, 2};
  engine::Vec3 checkOffset{};

  void Start() override;
  void Update() override;
  void CheckPlayer();
  /// True once the player has set it off.
  bool hasFired() const { return fired_; }
  static void Declare(engine::TypeBuilder<SpearTrap>& t);

 private:
  /// A spear travelling its path once: from `from` to each point in turn, at `speed`.
  struct Flight {
    engine::ObjectRef spear;
    std::vector<engine::Vec3> points;  // world points, the spear's start first
    size_t next = 1;
  };
  engine::Task Fire();
  const std::vector<engine::Vec3>& PathOf(int index) const;
  void SetColliders(engine::SceneObject& spear, bool on);
  std::vector<Flight> flights_;
  int flying_ = 0;
  bool fired_ = false;
};
