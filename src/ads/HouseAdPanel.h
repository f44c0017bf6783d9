#pragma once
// The panel house ads show on, on its own canvas above the game: a banner strip, and a full-screen
// card with one of the game's pictures (a creative), a countdown, a close button (interstitials, after
// a moment) and a skip button (rewarded videos, forfeits the reward). The buttons work by pointer,
// touch, keyboard and gamepad (Backspace / east closes or skips).
#include <string>

#include "ads/HouseAdKind.h"
#include "ads/RewardedPurpose.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

class HouseAdPanel : public engine::Component, public engine::HasInstance<HouseAdPanel> {
 public:
  engine::ObjectRef banner, full, creatives;  ///< creatives: one child per picture, shown in turn
  engine::Ref<engine::UiText> countdownTxt, kindTxt;
  engine::Ref<engine::UiButton> closeButton, skipButton;
  /// What the corner label says: an interstitial, and a rewarded video by what it pays for.
  std::string adText = "AD", rewardText = "REWARD", secondChanceText = "REWARD: A SECOND CHANCE",
              freeCoinsText = "REWARD: FREE COINS", skipLevelText = "REWARD: ON TO THE NEXT LEVEL";

  /// Shows a full-screen ad for `owner` (a component implementing IHouseAdControls); false when the
  /// panel already shows one.
  bool Show(HouseAdKind kind, RewardedPurpose purpose, engine::Component& owner);
  void Hide();
  /// The seconds left (shown whole) and whether the close button is offered yet.
  void ShowCountdown(float secondsLeft, bool canClose);
  void ShowBanner(bool show);
  bool IsShowing() const { return kind_ != HouseAdKind::None; }
  /// The name of the creative on screen (for the state dump and tests).
  std::string CreativeShown() const;

  void Close();
  void Skip();
  void Awake() override;
  static void Declare(engine::TypeBuilder<HouseAdPanel>& t);

 private:
  void NextCreative();
  const std::string& KindText(HouseAdKind kind, RewardedPurpose purpose) const;
  HouseAdKind kind_ = HouseAdKind::None;
  engine::Ref<engine::Component> owner_;
  int creative_ = -1, shownSecond_ = -1;
  bool closeShown_ = false;
};
