/*
 * Polls for the player and acts on the change between near and far. Start hides everything and
 * launches Watch, which compares PlayerInside with near_ and calls PlayerArrived or PlayerLeft.
 * Those two start the picture's fade, and the first arrival can also start HandOut, a loop that
 * then runs independently of where the player is. near_ is changed only by these two calls, so
 * each visit is handled once.
 */
#include "dialogue/InformationSign.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics.h"
#include "input/ControllerInput.h"
#include "world/ItemType.h"

using namespace engine;

namespace {
// The initialiser is run for its effect, declaring the enum names before any sign is read; the
// variable itself is not used, hence the attribute.
[[maybe_unused]] const bool kSignEnums =
    DeclareEnum<InformationSign::SetButton>({{"None", InformationSign::SetButton::None},
                                             {"Jump", InformationSign::SetButton::Jump},
                                             {"Weapon", InformationSign::SetButton::Weapon},
                                             {"Dash", InformationSign::SetButton::Dash}}) &&
    DeclareEnum<InformationSign::DetectZone>(
        {{"Circle", InformationSign::DetectZone::Circle}, {"Box", InformationSign::DetectZone::Box}});
}  // namespace

void InformationSign::Declare(TypeBuilder<InformationSign>& t) {
  t.Field("activeButton", &InformationSign::activeButton);
  t.Field("detectZone", &InformationSign::detectZone);
  t.Field("radius", &InformationSign::radius).Min(0);
  t.Field("detectHigh", &InformationSign::detectHigh).Min(0);
  t.Field("sound", &InformationSign::sound);
  t.Field("spriteRenderer", &InformationSign::spriteRenderer);
  t.Field("inforContainer", &InformationSign::inforContainer);
  t.Field("mobileTut", &InformationSign::mobileTut);
  t.Field("windowsTut", &InformationSign::windowsTut);
  t.Field("spawnItem", &InformationSign::spawnItem);
  t.Field("item", &InformationSign::item);
  t.Field("spawnDelay", &InformationSign::spawnDelay).Min(0.1);
  t.Field("localOffset", &InformationSign::localOffset);
}

std::string InformationSign::DataProblem() const {
  return spawnItem && !item ? "InformationSign.item: spawnItem needs an item to hand out" : "";
}

void InformationSign::Start() {
  ShowHintForControls();
  if (inforContainer) inforContainer->SetActive(false);
  ShowButton(false);
  if (spriteRenderer) {
    // The colour has to be saved before its alpha is zeroed, because its alpha is the target of
    // the later fade in.
    shownColor_ = spriteRenderer->color;
    spriteRenderer->color.a = 0;
  }
  StartCoroutine(Watch());
}

void InformationSign::ShowHintForControls() {
  const bool touch = ControllerInput::TouchControlsShown();
  if (mobileTut) mobileTut->SetActive(touch);
  if (windowsTut) windowsTut->SetActive(!touch);
}

// Weapon covers two buttons, ranged and melee, which are switched together. None leaves the
// controls untouched.
void InformationSign::ShowButton(bool show) {
  ControllerInput* input = ControllerInput::Instance.get();
  if (!input) return;
  switch (activeButton) {
    case SetButton::None: break;
    case SetButton::Jump: input->TurnJump(show); break;
    case SetButton::Weapon:
      input->TurnRange(show);
      input->TurnMelee(show);
      break;
    case SetButton::Dash: input->TurnDash(show); break;
  }
}

bool InformationSign::PlayerInside() const {
  const GameManager* gm = GameManager::Instance.get();
  if (!gm) return false;
  const Vec2 at = gameObject().position().xy();
  if (detectZone == DetectZone::Circle) return Physics::OverlapCircle(at, radius, gm->playerLayer) != nullptr;
  // The box is centred on the sign: with detectHigh at 3 it reaches 1.5 up and down and 0.5 to
  // each side.
  return Physics::OverlapBox(at, {1, detectHigh}, 0, gm->playerLayer) != nullptr;
}

// Looks about ten times a second after a first second of waiting. A player who stands there for
// five looks causes one PlayerArrived, as near_ is already true from the second look on.
Task InformationSign::Watch() {
  co_await WaitForSeconds(1);
  while (true) {
    const bool inside = PlayerInside();
    if (inside && !near_) PlayerArrived();
    if (!inside && near_) PlayerLeft();
    co_await WaitForSeconds(0.1f);
  }
}

void InformationSign::PlayerArrived() {
  near_ = true;
  SoundManager::PlaySfx(sound);
  ShowHintForControls();
  // Stops a fade still under way; otherwise two coroutines would write the same alpha in turn.
  StopCoroutine(fade_);
  fade_ = StartCoroutine(Fade(shownColor_.a));
  if (inforContainer) inforContainer->SetActive(true);
  ShowButton(true);
  // handingOut_ is never cleared, so coming back does not start a second loop.
  if (spawnItem && item && !handingOut_) {
    handingOut_ = true;
    StartCoroutine(HandOut());
  }
}

// The taught button is deliberately not hidden here; only the picture and the container go.
void InformationSign::PlayerLeft() {
  near_ = false;
  StopCoroutine(fade_);
  fade_ = StartCoroutine(Fade(0));
  if (inforContainer) inforContainer->SetActive(false);
}

Task InformationSign::Fade(float targetAlpha) {
  if (!spriteRenderer) co_return;
  // Starting from the current alpha avoids a jump when a fade is cut short. From 0 to 1, 0.05 s of
  // the 0.2 s gives 0.25; a fade out begun there runs from 0.25 down to 0.
  const float from = spriteRenderer->color.a;
  for (float t = 0; t < kFadeTime;) {
    co_await NextFrame();
    if (!spriteRenderer) co_return;
    t += Time::deltaTime();
    spriteRenderer->color.a = from + (targetAlpha - from) * std::min(1.f, t / kFadeTime);
  }
}

Task InformationSign::HandOut() {
  while (true) {
    // An item that is destroyed or inactive counts as taken. This is looked at only once per
    // spawnDelay: with 2 s, an item taken at 2.5 s is replaced at about 4 s.
    if (!handedOut_ || !handedOut_->activeInHierarchy()) {
      const Vec3 at = gameObject().position() + Vec3{localOffset.x, localOffset.y, 0};
      handedOut_ = Instantiate(*item, at);
      if (auto* given = handedOut_ ? handedOut_->GetComponent<ItemType>() : nullptr) given->Init(true, {0, 5});
    }
    co_await WaitForSeconds(spawnDelay);
  }
}

INKBLADE_COMPONENT(InformationSign)
