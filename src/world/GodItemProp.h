#pragma once
// A pickup of god mode: started at once, or stored as charges the player starts later.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class GodItemProp : public engine::Component {
 public:
  bool useImmediately = true;
  int numberAddIfNoUseImmediately = 3;  ///< charges stored when not used at once
  const engine::AudioClip* sound = nullptr;
  bool isWorked = false;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<GodItemProp>& t) {
    t.Field("useImmediately", &GodItemProp::useImmediately);
    t.Field("numberAddIfNoUseImmediately", &GodItemProp::numberAddIfNoUseImmediately).Min(0);
    t.Field("sound", &GodItemProp::sound);
  }
};
