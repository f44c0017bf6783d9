#pragma once
// Describes a level; sits on the root of every level's content.
#include <string>

#include "core/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"

class LevelMapType : public engine::Component, public engine::HasInstance<LevelMapType> {
 public:
  LEVELTYPE levelType = LEVELTYPE::Normal;
  bool playerNoLimitLife = false;
  CONTROLLER controllerType = CONTROLLER::PLATFORM;
  bool forceLoadScene = false;
  std::string sceneName = "story end game";
  /// The level's own pictures for the game scene's parallax layers, farthest first; each one set
  /// replaces the picture of the layer at that depth, so a cave level need not show the forest.
  const engine::Sprite* backgroundFar = nullptr;
  const engine::Sprite* backgroundMiddle = nullptr;
  const engine::Sprite* backgroundNear = nullptr;

  void Awake() override { Instance = this; }
  void Start() override;
  static void Declare(engine::TypeBuilder<LevelMapType>& t);
};

/// Puts the level's content into the game scene.
class LevelManager : public engine::Component, public engine::HasInstance<LevelManager> {
 public:
  const engine::ObjectTemplate* testLevelMap = nullptr;
  /// A level file given on the command line (--map); used before anything else when set.
  static inline const engine::ObjectTemplate* overrideLevel = nullptr;

  static std::string LevelPath(int level) {
    return "LevelMap/Final Level/Level Map " + std::to_string(level);
  }
  /// The level has a map that builds (a bad one is reported).
  static bool Exists(int level);
  /// The number of levels from 1 up that exist without a gap.
  static int Count();
  /// The highest level a player may choose: the saved highest, but none past the last level there is
  /// (once every level is beaten the saved highest is one more). With no level found (a menu built
  /// without the game's data) the saved highest alone.
  static int HighestPlayable(int levelHighest);
  /// A note for the start screen (a level asked for that cannot be played); shown once.
  static inline std::string notice;

  void Awake() override;
  static void Declare(engine::TypeBuilder<LevelManager>& t);
};

/// Carries the chosen playable character from the main menu into the game scene.
class CharacterHolder : public engine::Component, public engine::HasInstance<CharacterHolder> {
 public:
  std::vector<const engine::ObjectTemplate*> Characters;
  const engine::ObjectTemplate* CharacterPicked = nullptr;

  void GetPickedCharacter();
  void Awake() override;
  static void Declare(engine::TypeBuilder<CharacterHolder>& t);
};

/// One page of a story sequence.
struct SceneData {
  std::string message;
  float sceneLengthTime = 3;
  bool stopBackgroundMusic = false;
  engine::ObjectRef activeObj;
  const engine::AudioClip* sound = nullptr;
};
