/*
 * Ties sounds to places and objects in a level. One component swaps the music on the player's
 * first entry, one plays a loop on the object's own source, and two start a silent loop and check
 * every 0.1 seconds whether it should be heard. Those two change only the volume and never stop
 * the loop.
 */
#include "core/SoundHelpers.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

namespace {
// Starts at volume 0, so the loop stays silent until a check raises it.
AudioSource& AddLoop(SceneObject& o, const AudioClip* clip) {
  auto& source = o.AddComponent<AudioSource>();
  source.clip = clip;
  source.pitch = 1;
  source.loop = true;
  source.volume = 0;
  source.Play();
  return source;
}
// Null while there is no game manager or no player; both callers treat that as out of range.
SceneObject* PlayerObject() {
  return GameManager::Instance && GameManager::Instance->Player ? &GameManager::Instance->Player->gameObject()
                                                                : nullptr;
}
}  // namespace

void ChangeGameMusic::Declare(TypeBuilder<ChangeGameMusic>& t) {
  t.Field("gameMusic", &ChangeGameMusic::gameMusic);
  t.Field("isWorked", &ChangeGameMusic::isWorked);
}

void ChangeGameMusic::OnTriggerEnter2D(Collider2D& other) {
  // Something without a Player component entering the area does not use up the one switch.
  if (isWorked || !other.gameObject().GetComponent<Player>()) return;
  SoundManager::PlayMusic(gameMusic, true);
  isWorked = true;
}

void Sound3DObject::Declare(TypeBuilder<Sound3DObject>& t) {
  t.Field("loop3DSound", &Sound3DObject::loop3DSound);
}

void Sound3DObject::Start() {
  ascr = gameObject().GetComponent<AudioSource>();
  if (!ascr) return;
  ascr->clip = loop3DSound;
  ascr->Play();
}

void PlaySoundWhenObjMovingHelper::Declare(TypeBuilder<PlaySoundWhenObjMovingHelper>& t) {
  t.Field("volume", &PlaySoundWhenObjMovingHelper::volume);
  t.Field("movingSound", &PlaySoundWhenObjMovingHelper::movingSound);
  t.Field("playDistancePlayer", &PlaySoundWhenObjMovingHelper::playDistancePlayer);
  t.Op("CheckingMoving", &PlaySoundWhenObjMovingHelper::CheckingMoving);
}

void PlaySoundWhenObjMovingHelper::Start() {
  soundScr = &AddLoop(gameObject(), movingSound);
  lastPos = gameObject().position();
  // The method is named by string, so this must match the name given to t.Op in Declare.
  InvokeRepeating("CheckingMoving", 0, 0.1f);
}

void PlaySoundWhenObjMovingHelper::CheckingMoving() {
  float v = 0;
  Vec3 now = gameObject().position();
  SceneObject* player = PlayerObject();
  // A position change along any axis since the last check counts as movement, but the distance to
  // the player ignores z.
  if (Vec3::Distance(now, lastPos) != 0 && player &&
      Vec2::Distance(now.xy(), player->position().xy()) < playDistancePlayer)
    v = volume;
  if (soundScr) soundScr->SetVolume(v);
  // Stored after silent checks too, so the next one compares against the position one interval
  // ago.
  lastPos = now;
}

void PlaySoundWhenPlayerInRange::Declare(TypeBuilder<PlaySoundWhenPlayerInRange>& t) {
  t.Field("volume", &PlaySoundWhenPlayerInRange::volume);
  t.Field("movingSound", &PlaySoundWhenPlayerInRange::movingSound);
  t.Field("playDistancePlayer", &PlaySoundWhenPlayerInRange::playDistancePlayer);
  t.Op("CheckingPlayer", &PlaySoundWhenPlayerInRange::CheckingPlayer);
}

void PlaySoundWhenPlayerInRange::Start() {
  soundScr = &AddLoop(gameObject(), movingSound);
  InvokeRepeating("CheckingPlayer", 0, 0.1f);
}

void PlaySoundWhenPlayerInRange::CheckingPlayer() {
  SceneObject* player = PlayerObject();
  // Measured in 3D, unlike the moving sound: with the default range of 6, a player 5 units across
  // and 4 in z is about 6.4 away and hears nothing.
  bool near = player && Vec3::Distance(player->position(), gameObject().position()) < playDistancePlayer;
  if (soundScr) soundScr->SetVolume(near ? volume : 0.f);
}

INKBLADE_COMPONENT(ChangeGameMusic)
INKBLADE_COMPONENT(Sound3DObject)
INKBLADE_COMPONENT(PlaySoundWhenObjMovingHelper)
INKBLADE_COMPONENT(PlaySoundWhenPlayerInRange)
