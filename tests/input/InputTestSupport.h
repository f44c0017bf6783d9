#pragma once
// A level with a player, a game manager and the input router, and frames of keyboard input for it.
#include <initializer_list>
#include <utility>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/UiEvents.h"
#include "input/ControllerInput.h"
#include "player/Controller2D.h"
#include "player/Player.h"
#include "support/WorldFixture.h"
#include "ui/MenuManager.h"

namespace input_test {

using KeyChange = std::pair<SDL_Scancode, bool>;

/// Keys going down (true) or up (false) this frame, dispatched to the action maps.
inline void Keys(std::initializer_list<KeyChange> keys) {
  engine::Input::BeginFrame();
  for (const KeyChange& k : keys) engine::Input::InjectKey(k.first, k.second);
  engine::ActionMap::DispatchAll();
}

/// Forgets held keys, pointers and the talk zones' listeners.
inline void ResetInput() {
  engine::Input::Reset();
  engine::ActionMap::ResetDispatch();
  engine::UiEvents::Reset();
  ControllerInput::pressUpButton.Clear();
}

class RouterTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ResetInput();
    engine::Log::SetQuiet(true);  // a bare player complains about its missing animation
    engine::SceneObject& body = scene().CreateObject("Player");
    body.AddComponent<engine::BoxCollider2D>();
    controller = &body.AddComponent<Controller2D>();
    player = &body.AddComponent<Player>();
    manager = &scene().CreateObject("GameManager").AddComponent<GameManager>();
    router = &scene().CreateObject("Controls").AddComponent<ControllerInput>();
    testing_support::StepWorld();  // first frame: the router finds the player
    manager->StartGame();
  }
  void TearDown() override {
    WorldTest::TearDown();
    engine::Log::SetQuiet(false);
    ResetInput();
    GameManager::Instance = nullptr;
    MenuManager::Instance = nullptr;
    ControllerInput::Instance = nullptr;
  }
  /// One whole frame: the key changes, then the world's updates.
  void Frame(std::initializer_list<KeyChange> keys = {}) {
    Keys(keys);
    testing_support::StepWorld();
  }
  /// Holds the player on the ground, so a jump takes off at once.
  void Ground() { controller->collisions.below = true; }

  Controller2D* controller = nullptr;
  Player* player = nullptr;
  GameManager* manager = nullptr;
  ControllerInput* router = nullptr;
};

}  // namespace input_test
