/*
 * Shows a teaching picture while game time stands still. A TutorialFlag touched by the player
 * picks the picture and passes it to the Tutorial found through Instance; open_ records that this
 * panel holds the pause, so Close and OnDestroy restart time only when it does.
 */
#include "dialogue/Tutorial.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider2D.h"
#include "input/ControllerInput.h"
#include "player/Player.h"

using namespace engine;

void Tutorial::Declare(TypeBuilder<Tutorial>& t) {
  t.Field("ImageTut", &Tutorial::ImageTut);
  t.Field("Panel", &Tutorial::Panel);
  t.Field("sound", &Tutorial::sound);
  t.Op("Close", &Tutorial::Close);
}

void Tutorial::Awake() {
  Instance = this;
}

void Tutorial::Start() {
  // A flag may have opened the panel before this first frame; hiding it then would leave the game
  // paused with nothing on screen.
  if (Panel && !open_) Panel->SetActive(false);
}

void Tutorial::Open(const Sprite* image) {
  // Clears the sideways speed so the player does not slide on when time resumes.
  if (GameManager* gm = GameManager::Instance.get(); gm && gm->Player) gm->Player->velocity.x = 0;
  SoundManager::PlaySfx(sound);
  if (ImageTut) ImageTut->sprite = image;
  if (Panel) Panel->SetActive(true);
  open_ = true;
  Time::SetTimeScale(0);
}

void Tutorial::Close() {
  if (!open_) return;  // a second close must not undo a pause opened since
  open_ = false;
  if (Panel) Panel->SetActive(false);
  Time::SetTimeScale(1);
}

void Tutorial::OnDestroy() {
  if (open_) Time::SetTimeScale(1);  // leaving the level with the picture open does not freeze the next
}

void TutorialFlag::Declare(TypeBuilder<TutorialFlag>& t) {
  t.Field("tutorialSprite", &TutorialFlag::tutorialSprite);
  t.Field("touchSprite", &TutorialFlag::touchSprite);
}

const Sprite* TutorialFlag::Picture() const {
  return touchSprite && ControllerInput::TouchControlsShown() ? touchSprite : tutorialSprite;
}

void TutorialFlag::OnTriggerEnter2D(Collider2D& other) {
  // Without a Tutorial the flag stays unused and can still fire on a later touch. The parent
  // search also accepts colliders on the player's child objects.
  if (used_ || !other.gameObject().GetComponentInParent<Player>() || !Tutorial::Instance) return;
  used_ = true;
  Tutorial::Instance->Open(Picture());
  if (auto* box = gameObject().GetComponent<BoxCollider2D>()) box->SetEnabled(false);
}

INKBLADE_COMPONENT(Tutorial)
INKBLADE_COMPONENT(TutorialFlag)
