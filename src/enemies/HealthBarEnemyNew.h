#pragma once
// The health bar floating above an enemy: hidden until the health changes, then shown for a moment and
// faded out. Its bar's horizontal scale is the fraction of health left; it removes itself at zero.
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

class HealthBarEnemyNew : public engine::Component {
 public:
  engine::ObjectRef healthBar;  ///< the bar whose horizontal scale shows the fraction of health
  float showTime = 1;           ///< seconds the bar stays after a change
  float hideSpeed = 0.5f;       ///< seconds of the fade-out
  engine::Ref<engine::SpriteRenderer> backgroundImage, barImage;
  engine::Color oriBGImage, oriBarImage;  ///< the designed colours (read at the first frame)
  engine::ObjectRef target;               ///< the object followed
  engine::Vec3 offset;                    ///< position relative to the target

  /// A bar from the "HealthBar" template following `followed` at `offset`; nullptr without the template.
  static HealthBarEnemyNew* CreateFor(engine::SceneObject& followed, engine::Vec2 offset);
  void Init(engine::SceneObject& followed, engine::Vec3 offsetFromTarget);
  /// Shows `fraction` of health (clamped to 0 or more); at 0 the bar is removed.
  void UpdateValue(float fraction);
  void HideBar();

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<HealthBarEnemyNew>& t);

 private:
  void SetFraction(float fraction);
  bool hadTarget_ = false;
  unsigned long followedVersion_ = 0;  // the target's placement last followed
};
