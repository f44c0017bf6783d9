/*
 * Displays one full-screen ad at a time for an owner that does the timing. The owner calls Show,
 * then ShowCountdown as time passes, then Hide. Button presses are only forwarded to the owner,
 * which decides whether the ad ends. The scene references are optional, and a missing one just
 * leaves its part out.
 */
#include "ads/HouseAdPanel.h"

#include <cmath>

#include "ads/IHouseAdControls.h"
#include "engine/object/SceneObject.h"

using namespace engine;

void HouseAdPanel::Declare(TypeBuilder<HouseAdPanel>& t) {
  t.Field("banner", &HouseAdPanel::banner);
  t.Field("full", &HouseAdPanel::full);
  t.Field("creatives", &HouseAdPanel::creatives);
  t.Field("countdownTxt", &HouseAdPanel::countdownTxt);
  t.Field("kindTxt", &HouseAdPanel::kindTxt);
  t.Field("closeButton", &HouseAdPanel::closeButton);
  t.Field("skipButton", &HouseAdPanel::skipButton);
  t.Field("adText", &HouseAdPanel::adText);
  t.Field("rewardText", &HouseAdPanel::rewardText);
  t.Field("secondChanceText", &HouseAdPanel::secondChanceText);
  t.Field("freeCoinsText", &HouseAdPanel::freeCoinsText);
  t.Field("skipLevelText", &HouseAdPanel::skipLevelText);
  t.Op("Close", &HouseAdPanel::Close);
  t.Op("Skip", &HouseAdPanel::Skip);
}

void HouseAdPanel::Awake() {
  Instance = this;
}

void HouseAdPanel::NextCreative() {
  if (!creatives) return;
  const auto& pictures = creatives->children();
  if (pictures.empty()) return;
  // Starting from -1, three pictures come up as 0, 1, 2, 0. The remainder uses the current child
  // count, so the index stays in range if pictures are removed.
  creative_ = (creative_ + 1) % int(pictures.size());
  for (int i = 0; i < int(pictures.size()); ++i) pictures[size_t(i)]->SetActive(i == creative_);
}

std::string HouseAdPanel::CreativeShown() const {
  if (!IsShowing() || !creatives || creative_ < 0 || creative_ >= int(creatives->children().size()))
    return "";
  return creatives->children()[size_t(creative_)]->name;
}

// Returns a reference to a field, valid only while the panel lives.
const std::string& HouseAdPanel::KindText(HouseAdKind kind, RewardedPurpose purpose) const {
  if (kind != HouseAdKind::Rewarded) return adText;
  switch (purpose) {
    case RewardedPurpose::SecondChance:
      return secondChanceText;
    case RewardedPurpose::FreeCoins:
      return freeCoinsText;
    case RewardedPurpose::SkipLevel:
      return skipLevelText;
    case RewardedPurpose::Reward:
      break;
  }
  return rewardText;
}

bool HouseAdPanel::Show(HouseAdKind kind, RewardedPurpose purpose, Component& owner) {
  // Refusing here keeps a second owner from taking over the buttons of the ad on screen.
  if (IsShowing() || kind == HouseAdKind::None) return false;
  kind_ = kind;
  owner_ = &owner;
  // No countdown reaches -1, so the first ShowCountdown always writes its text.
  shownSecond_ = -1;
  closeShown_ = false;
  NextCreative();
  if (kindTxt) kindTxt->SetText(KindText(kind, purpose));
  // Must agree with closeShown_ being false, because ShowCountdown touches the button only when
  // that value changes.
  if (closeButton) closeButton->gameObject().SetActive(false);
  if (skipButton) skipButton->gameObject().SetActive(kind == HouseAdKind::Rewarded);
  if (full) full->SetActive(true);
  return true;
}

void HouseAdPanel::Hide() {
  kind_ = HouseAdKind::None;
  // With no owner, a late press on a button finds nothing to call.
  owner_ = {};
  if (full) full->SetActive(false);
}

void HouseAdPanel::ShowCountdown(float secondsLeft, bool canClose) {
  // Rounds up, so 4.2 reads 5 and 0 appears only when the time is gone.
  const int second = int(std::ceil(secondsLeft));
  if (countdownTxt && second != shownSecond_) countdownTxt->SetText(std::to_string(second));
  shownSecond_ = second;
  if (closeButton && canClose != closeShown_) closeButton->gameObject().SetActive(canClose);
  closeShown_ = canClose;
}

void HouseAdPanel::ShowBanner(bool show) {
  if (banner) banner->SetActive(show);
}

void HouseAdPanel::Close() {
  // The cast gives null for a missing owner or one without the controls, and the press is then
  // ignored.
  if (auto* controls = dynamic_cast<IHouseAdControls*>(owner_.get())) controls->CloseAd();
}

void HouseAdPanel::Skip() {
  if (auto* controls = dynamic_cast<IHouseAdControls*>(owner_.get())) controls->SkipAd();
}

INKBLADE_COMPONENT(HouseAdPanel)
