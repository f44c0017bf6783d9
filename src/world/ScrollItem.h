#pragma once
// One of a level's three hidden scrolls. Taken at the first touch: it gives coins and a life, and when
// the game was entered through the main menu it is counted and saved for this level, so a scroll found
// once is gone from the level on every later play.
#include "core/CheckedData.h"
#include "core/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "player/PlayerContacts.h"

class ScrollItem : public engine::Component, public ICollectable, public IListener, public ILevelLandmark {
 public:
  int ID = 1;  ///< the scroll's slot in the level, 1..3
  LevelLandmark Landmark() const override { return {.kind = LevelLandmark::Kind::Scroll, .id = ID}; }
  const engine::AudioClip* sound = nullptr;
  const engine::ObjectTemplate* effect = nullptr;
  int giveLive = 1;
  int giveCoin = 100;
  bool isCollected = false;

  void Collect() override;
  bool CollectedOnTouchStart() const override { return true; }
  /// Removes the scroll when it was saved as found, and shows its slot filled.
  void CheckCollected();
  void IPlay() override { CheckCollected(); }

  static void Declare(engine::TypeBuilder<ScrollItem>& t);
};
