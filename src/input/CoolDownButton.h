#pragma once
// What the dash button and the skill buttons share: a cooldown that runs in scaled time after a
// successful press, shown by a ring filling from 0 to 1 (an image filled radially over the button), a
// press by touch (on pointer down) or by the button's own key of the "PlayerControl" map, and a reset to
// ready when the player continues after dying. The key is heard only while the button's object is active,
// so a hidden button also keeps its key quiet.
#include <memory>

#include "core/GameState.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointer.h"
#include "input/GameplayControl.h"

class Player;

class CoolDownButton : public engine::Component, public engine::IPointerHandler, public IListener {
 public:
  float coolDown = 3;         ///< seconds between two presses, shortened by the shop's upgrade at start
  float reduceTime = 0;       ///< the upgrade's reduction, seconds
  float coolDownCounter = 0;  ///< seconds left of the cooldown
  bool allowWork = true;      ///< the cooldown has run out
  bool canUse = true;         ///< the button's group reacts and catches touches
  engine::Ref<engine::UiImage> image;         ///< the ring; unset, the filled image on a child
  engine::Ref<engine::UiButton> btn;          ///< optional; dims while cooling, as its group stops reacting
  engine::Ref<engine::UiGroup> canvasGroup;   ///< the button's own group; unset, the one on the object
  std::unique_ptr<GameplayControl> controls;  ///< the button's own copy of the action map

  /// A press by touch or key.
  virtual void OnBtnPress() = 0;
  /// Back to ready at once.
  void ResetCoolDown();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  /// A continue after a death starts with ready buttons.
  void IOnRespawn() override { ResetCoolDown(); }

 protected:
  /// The key that presses the button, or nullptr for none.
  virtual engine::InputAction* KeyAction(GameplayControl::PlayerControlActions map) const = 0;
  /// Shortens `coolDown` by the upgrade bought in the shop, once at the first frame.
  virtual void ApplyUpgrade() = 0;
  /// While true the cooldown holds still (a skill's cooldown waits for the skill to end).
  virtual bool Holds(const Player& /*player*/) const { return false; }
  /// Begins the cooldown after a press that acted.
  void StartCoolDown();
  bool ReadyToPress() const { return canUse && allowWork; }
  /// The level's player, or nullptr.
  static Player* LevelPlayer();

  template <class T>
  static void DeclareCommon(engine::TypeBuilder<T>& t) {
    t.Field("coolDown", &CoolDownButton::coolDown).Min(0);
    t.Field("reduceTime", &CoolDownButton::reduceTime).Min(0);
    t.Field("image", &CoolDownButton::image);
    t.Field("btn", &CoolDownButton::btn);
    t.Field("canvasGroup", &CoolDownButton::canvasGroup);
    t.Op("OnBtnPress", &CoolDownButton::OnBtnPress);
    t.Op("ResetCoolDown", &CoolDownButton::ResetCoolDown);
    t.Op("IOnRespawn", &IListener::IOnRespawn);
  }

 private:
  void ShowState();
  bool shownReady_ = false;  // the ring and group already show "ready": nothing to do each frame
};
