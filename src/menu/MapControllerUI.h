#pragma once
// The level map: a strip of level buttons shown a page of `levelPerBlock` at a time. It opens on the
// page holding the highest level opened; Next and Pre turn one page behind a short fade (a press while
// the fade runs is ignored), and a dot per page shows where the player is.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"

class MapControllerUI : public engine::Component {
 public:
  engine::ObjectRef BlockLevel;
  int howManyBlocks = 3;
  float step = 720;
  int levelPerBlock = 10;
  std::vector<engine::Ref<engine::UiImage>> Dots;
  float newPosX = 0;
  int currentPos = 0;
  const engine::AudioClip* music = nullptr;
  engine::Ref<engine::UiButton> btnNext, btnPre;
  /// The screen-fade picture turning pages (faded in and out through its group).
  engine::Ref<engine::UiGroup> fade;
  bool allowPressButton = true;

  void Next();
  void Pre();
  void UnlockAllLevels();
  void SetCurrentWorld(int world);
  /// The page (from 1) the map opens on for the highest level opened.
  int OpeningPage(int levelHighest) const;

  void OnEnable() override;
  void OnDisable() override;
  static void Declare(engine::TypeBuilder<MapControllerUI>& t);

 private:
  engine::Task TurnPage();
  float Limit() const { return -step * float(howManyBlocks - 1); }
  void MoveStrip();
  void ShowDots();
};
