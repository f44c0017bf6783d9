/*
 * Drives an object out to an end point and back, with a looping engine sound. LateUpdate moves it
 * along its own rotation, reverses speed near endPos and switches the object off once it is back
 * near its start. IOnRespawn resets the run from whichever stage it had reached.
 */
#include "world/SimpleChasePlayer.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Effects.h"

using namespace engine;

namespace {
constexpr float kTurnDistance = 0.5f;
constexpr float kEngineVolume = 0.8f;
constexpr float kFadeIn = 0.2f;

bool Playing() {
  return GameManager::Instance && GameManager::Instance->State == GameState::Playing;
}
}  // namespace

void SimpleChasePlayer::Declare(TypeBuilder<SimpleChasePlayer>& t) {
  t.Field("speed", &SimpleChasePlayer::speed);
  t.Field("soundShowUp", &SimpleChasePlayer::soundShowUp);
  t.Field("image", &SimpleChasePlayer::image);
  t.Field("endPoint", &SimpleChasePlayer::endPoint);
  t.Field("sound", &SimpleChasePlayer::sound);
}

void SimpleChasePlayer::Awake() {
  originalPos = gameObject().position();
  endPos = endPoint ? endPoint.get()->position() : originalPos;
  auto& source = gameObject().AddComponent<AudioSource>();
  source.clip = sound;
  source.loop = true;
  // The loop starts silent; LateUpdate raises the volume once the game is playing.
  source.volume = 0;
  source.Play();
  EngineAudio = &source;
}

void SimpleChasePlayer::OnEnable() {
  // Being enabled outside play brings neither the fade nor the show-up sound.
  if (!Playing()) return;
  if (image) {
    Color clear = image->color;
    Color shown = clear;
    clear.a = 0;
    shown.a = 1;
    // Made transparent first, so the fade to full opacity starts from nothing.
    image->color = clear;
    SpriteFade::FadeSprite(*image, shown, kFadeIn);
  }
  SoundManager::PlaySfx(soundShowUp);
}

void SimpleChasePlayer::LateUpdate() {
  AudioSource* engineSound = EngineAudio.get();
  if (!Playing()) {
    // Muted, not stopped, so the loop goes on when play resumes.
    if (engineSound) engineSound->SetVolume(0);
    return;
  }
  if (engineSound && !isMovingBack) engineSound->SetVolume(kEngineVolume);
  SceneObject& me = gameObject();
  float radians = me.worldRotationZ() * kDeg2Rad;
  float step = speed * Time::deltaTime();
  me.Translate({std::cos(radians) * step, std::sin(radians) * step, 0});
  float x = me.position().x;
  // Only x is compared, so a difference in height does not matter. isMovingBack picks which end is
  // tested, which keeps the start from counting as the return.
  if (!isMovingBack && std::abs(x - endPos.x) < kTurnDistance) {
    speed = -speed;
    if (engineSound) engineSound->Stop();
    isMovingBack = true;
  } else if (isMovingBack && std::abs(x - originalPos.x) < kTurnDistance) {
    me.SetActive(false);
  }
}

void SimpleChasePlayer::IOnRespawn() {
  gameObject().SetPosition(originalPos);
  // speed is negative only after the turn, so its sign is restored just in that case; flipping it
  // otherwise would send the next run backwards.
  if (isMovingBack) speed = -speed;
  isMovingBack = false;
  gameObject().SetActive(false);
  // Needed because the turn at the end point stops the sound.
  if (EngineAudio) EngineAudio->Play();
}

INKBLADE_COMPONENT(SimpleChasePlayer)
