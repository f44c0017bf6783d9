#pragma once
// A cycle of platforms that appear in turn, each for `showTime` seconds; the one before stays up with it,
// so two neighbours are always there to jump between.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class ShowHidePlatformer : public engine::Component {
 public:
  const engine::AudioClip* sound = nullptr;
  std::vector<engine::ObjectRef> platformers;
  float showTime = 1;
  float timer = 0;
  int current = 0;
  engine::Ref<engine::AudioSource> ASource;
  bool isStop = false;

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<ShowHidePlatformer>& t);

 private:
  void Show(int index);
};
