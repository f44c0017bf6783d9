#include "world/Magnet.h"

#include "core/GameManager.h"
#include "engine/base/Time.h"
#include "engine/object/Activity.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

namespace {
SceneObject* ThePlayer() {
  GameManager* gm = GameManager::Instance.get();
  return gm && gm->Player ? &gm->Player->gameObject() : nullptr;
}
// The middle of the player's body when it has one marked, else its feet.
Vec3 PlayerCentre(const SceneObject& player) {
  const auto* p = player.GetComponent<::Player>();
  if (p && p->centerPoint) return p->centerPoint->position();
  return player.position();
}
}  // namespace

void Magnet::Awake() {
  Instance = this;
  Show(false);
}

void Magnet::ActiveMagnet(float timeUse) {
  StopAllCoroutines();
  StartCoroutine(WorkSequence(timeUse));
}

Task Magnet::WorkSequence(float timeUse) {
  Show(true);
  co_await WaitForSeconds(timeUse);
  Show(false);
}

// The area is switched off while idle, so an idle magnet costs nothing.
void Magnet::Show(bool working) {
  isWorking = working;
  if (icon) icon->SetActive(working);
  if (auto* area = gameObject().GetComponent<Collider2D>()) area->SetEnabled(working);
}

void Magnet::LateUpdate() {
  if (!isWorking) return;
  if (SceneObject* player = ThePlayer()) gameObject().SetPosition(PlayerCentre(*player));
}

void Magnet::OnTriggerStay2D(Collider2D& other) {
  if (!isWorking) return;
  SceneObject& coin = other.gameObject();
  if (!coin.CompareTag("Coin")) return;
  if (Star* star = coin.GetComponent<Star>())
    ++star->pulls;
  else
    coin.AddComponent<Star>();
}

// A flying coin leaves the place it was filed at, so it must not sleep with that place.
void Star::Awake() {
  if (auto* sleeper = gameObject().GetComponent<SleepsWhenFar>()) sleeper->SetEnabled(false);
}

void Star::Update() {
  SceneObject* player = ThePlayer();
  if (!player) return;
  const Vec3 target = PlayerCentre(*player);
  const Vec3 from = gameObject().position();
  const Vec3 towards = target - from;
  const float reach = speed * float(pulls) * Time::deltaTime();
  const float distance = towards.Length();
  gameObject().SetPosition(distance <= reach ? target : from + towards * (reach / distance));
}

INKBLADE_COMPONENT(Magnet)
INKBLADE_COMPONENT(Star)
