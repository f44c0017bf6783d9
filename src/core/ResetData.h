#pragma once
// The main menu's operations that erase all progress and that open every world and level.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class SoundManager;

class ResetData : public engine::Component {
 public:
  engine::Ref<SoundManager> soundManager;
  void Start() override;
  void Reset();
  void UnlockAll();
  static void Declare(engine::TypeBuilder<ResetData>& t) {
    t.Op("Reset", &ResetData::Reset);
    t.Op("UnlockAll", &ResetData::UnlockAll);
  }
};
