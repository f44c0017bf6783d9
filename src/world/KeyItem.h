#pragma once
// The level's door key: the player takes it by touching it, and the HUD shows it until a door uses it.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class KeyItem : public engine::Component {
 public:
  const engine::AudioClip* sound = nullptr;
  const engine::ObjectTemplate* effect = nullptr;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<KeyItem>& t) {
    t.Field("sound", &KeyItem::sound);
    t.Field("effect", &KeyItem::effect);
  }

 private:
  bool taken_ = false;
};
