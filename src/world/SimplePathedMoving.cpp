/*
 * Moves an object along waypoints, with the path arithmetic left to WaypointPath. Start launches a
 * coroutine that waits for Play() if asked to, then for the delay, and at last places the path and
 * sets isPlaying. Until then LateUpdate does nothing; afterwards it advances the object each frame
 * and handles each point reached with a sound, a turn or the end of the path, and a pause.
 */
#include "world/SimplePathedMoving.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "player/Player.h"

using namespace engine;

namespace {
constexpr float kManualCheckInterval = 0.1f;
}  // namespace

void SimplePathedMoving::Declare(TypeBuilder<SimplePathedMoving>& t) {
  t.Field("use", &SimplePathedMoving::use);
  t.Field("manualControl", &SimplePathedMoving::manualControl);
  t.Field("delayOnStart", &SimplePathedMoving::delayOnStart).Min(0);
  t.Field("soundWhenMoveNextTarget", &SimplePathedMoving::soundWhenMoveNextTarget);
  t.Field("playSoundWhenPlayerInRange", &SimplePathedMoving::playSoundWhenPlayerInRange);
  t.Field("localWaypoints", &SimplePathedMoving::localWaypoints);
  t.Field("speed", &SimplePathedMoving::speed).Min(0);
  t.Field("cyclic", &SimplePathedMoving::cyclic);
  t.Field("loop", &SimplePathedMoving::loop);
  t.Field("waitTime", &SimplePathedMoving::waitTime).Min(0);
  t.Field("easeAmount", &SimplePathedMoving::easeAmount).Min(0);
  t.Op("Play", &SimplePathedMoving::Play);
}

void SimplePathedMoving::Init(float _delay, float _speed, std::vector<Vec3> _localWaypoints, bool _loop) {
  delayOnStart = _delay;
  speed = _speed;
  localWaypoints = std::move(_localWaypoints);
  loop = _loop;
}

void SimplePathedMoving::Start() {
  if (!use) {
    // Only this component goes; the object stays where it is.
    Destroy(*this);
    return;
  }
  StartCoroutine(StartSequence());
}

Task SimplePathedMoving::StartSequence() {
  // Play() clears this working copy, so the manualControl setting keeps its value. The loop below
  // looks at it every 0.1 s, so the start can lag a call by about that much.
  _manualControl = manualControl;
  while (_manualControl) co_await WaitForSeconds(kManualCheckInterval);
  if (delayOnStart > 0) co_await WaitForSeconds(delayOnStart);
  if (localWaypoints.size() < 2) co_return;  // a path needs two points
  // The path is laid from where the object stands once the waits are over, not from where it stood
  // at Start.
  PlaceWaypoints(gameObject().position());
  isPlaying = true;
}

void SimplePathedMoving::LateUpdate() {
  if (!isPlaying) return;
  Vec3 current = gameObject().position();
  bool reached = false;
  Vec3 next = Advance(current, Time::deltaTime(), Time::time(), reached);
  if (reached) OnPointReached();
  // The step was worked out before the point was handled, so it is still made in the frame that
  // ends the path.
  gameObject().Translate(next - current);
}

void SimplePathedMoving::OnPointReached() {
  Player* player = GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
  if (player && Vec2::Distance(player->gameObject().position().xy(), gameObject().position().xy()) <
                    playSoundWhenPlayerInRange)
    SoundManager::PlaySfx(soundWhenMoveNextTarget);
  if (!cyclic && LastSegmentDone()) {
    if (!loop) {
      isPlaying = false;  // it stays at its last point
      Destroy(*this);
    }
    TurnAround();
  }
  // Advance has to wait until this time before the next leg, which gives the pause at each point.
  nextMoveTime = Time::time() + waitTime;
}

INKBLADE_COMPONENT(SimplePathedMoving)
