#pragma once
// The stone the player turns into while hiding: it hides the player's object, counts down, and at the
// end (or when the player ends hiding early) puts the player back where the stone lies.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class Player;

class HidingStoneObj : public engine::Component {
 public:
  const engine::ObjectTemplate* effect = nullptr;  ///< left where the stone was when it ends

  /// Hides `player` and ends the hiding after `seconds`.
  void BeginCountingDown(Player& player, float seconds);
  /// Ends at once, as at the end of the countdown.
  void EndNow();

  void Update() override;
  static void Declare(engine::TypeBuilder<HidingStoneObj>& t);

 private:
  engine::Ref<Player> player_;
  float remaining_ = 0;
  bool counting_ = false;
};
