/*
 * Puts a level into the game scene and carries the picked character between scenes. LevelManager
 * instantiates one level template in Awake, and the LevelMapType on that level swaps the parallax
 * pictures in Start. CharacterHolder outlives scene loads and looks its pick up from the saved id.
 */
#include "core/LevelMapType.h"

#include <algorithm>
#include <iterator>

#include "core/DefaultValue.h"
#include "core/GlobalValue.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

// The enum names are declared as a side effect of initialising this constant; nothing reads its
// value.
[[maybe_unused]] static const bool kLevelEnums =
    DeclareEnum<LEVELTYPE>({{"Normal", LEVELTYPE::Normal}, {"BossFight", LEVELTYPE::BossFight}}) &&
    DeclareEnum<CONTROLLER>({{"PLATFORM", CONTROLLER::PLATFORM}, {"RUNNER", CONTROLLER::RUNNER}});

void LevelMapType::Declare(TypeBuilder<LevelMapType>& t) {
  t.Field("levelType", &LevelMapType::levelType);
  t.Field("playerNoLimitLife", &LevelMapType::playerNoLimitLife);
  t.Field("controllerType", &LevelMapType::controllerType);
  t.Field("forceLoadScene", &LevelMapType::forceLoadScene);
  t.Field("sceneName", &LevelMapType::sceneName);
  t.Field("backgroundFar", &LevelMapType::backgroundFar);
  t.Field("backgroundMiddle", &LevelMapType::backgroundMiddle);
  t.Field("backgroundNear", &LevelMapType::backgroundNear);
}

void LevelMapType::Start() {
  std::vector<ParallaxLayer*> layers = ParallaxLayer::All();
  // Lowest sortingOrder counts as farthest, so index 0 pairs with backgroundFar; the stable sort
  // keeps layers of equal order as All() gave them.
  std::stable_sort(layers.begin(), layers.end(), [](const ParallaxLayer* a, const ParallaxLayer* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  const Sprite* own[] = {backgroundFar, backgroundMiddle, backgroundNear};
  for (size_t i = 0; i < layers.size() && i < std::size(own); ++i)
    if (own[i]) layers[i]->sprite = own[i];
}

void LevelManager::Declare(TypeBuilder<LevelManager>& t) {
  t.Field("testLevelMap", &LevelManager::testLevelMap);
}

bool LevelManager::Exists(int level) {
  return Templates::Find(LevelPath(level)) != nullptr;
}

int LevelManager::Count() {
  // Counting stops at the first gap: with maps 1, 2 and 4 the result is 2.
  int count = 0;
  while (Exists(count + 1)) ++count;
  return count;
}

int LevelManager::HighestPlayable(int levelHighest) {
  const int last = Count();
  // With 10 levels a saved 11 gives 10, while a saved 4 stays 4.
  return last > 0 ? std::min(levelHighest, last) : levelHighest;
}

void LevelManager::Awake() {
  Instance = this;
  if (FindObjectOfType<LevelMapType>()) {
    Log::Error("Notice: There are a Level on this scene!");
    return;
  }
  const ObjectTemplate* level = nullptr;
  // The command-line level comes first; testLevelMap is used only when there is no DefaultValue
  // instance.
  if (overrideLevel)
    level = overrideLevel;
  else if (DefaultValue::Instance)
    level = Templates::Get(LevelPath(GlobalValue::levelPlaying));
  else
    level = testLevelMap;
  if (level) Instantiate(*level, Vec3{0, 0, 0}, Vec3{});
}

void CharacterHolder::Declare(TypeBuilder<CharacterHolder>& t) {
  t.Field("Characters", &CharacterHolder::Characters);
  t.Field("CharacterPicked", &CharacterHolder::CharacterPicked);
}

void CharacterHolder::Awake() {
  // A second holder destroys itself, so the surviving one keeps Instance and its pick.
  if (Instance && Instance != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
  GetPickedCharacter();
}

void CharacterHolder::GetPickedCharacter() {
  // Cleared first, so an id that matches no entry leaves null and not an earlier pick.
  CharacterPicked = nullptr;
  int id = SaveStore::GetInt(GlobalValue::ChoosenCharacterInstanceID, 0);
  for (const auto* c : Characters)
    if (c && c->identity() == id) {
      CharacterPicked = c;
      break;
    }
}

INKBLADE_COMPONENT(LevelMapType)
INKBLADE_COMPONENT(LevelManager)
INKBLADE_COMPONENT(CharacterHolder)
