#pragma once
// The full-screen darkening behind skill A: one per level, transparent until a skill shows it.
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

class SkillActionBackground : public engine::Component, public engine::HasInstance<SkillActionBackground> {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  ///< the sprite on this object when empty

  /// From transparent to opaque over `timer` seconds.
  void Show(float timer);
  /// From opaque to transparent over `timer` seconds.
  void Hide(float timer);

  void Awake() override;
  void Start() override;
  static void Declare(engine::TypeBuilder<SkillActionBackground>& t);

 private:
  void FadeFrom(float fromAlpha, float toAlpha, float timer);
};
