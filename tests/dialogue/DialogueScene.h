#pragma once
// A player on a floor in a running level, with the conversation panel (portraits and two typed text
// boxes) and whatever dialogue pieces a test adds, over the shipped assets.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogue/DialogManager.h"
#include "dialogue/TextTyper.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Resources.h"
#include "engine/base/Time.h"
#include "engine/object/Template.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "world/ItemScene.h"

namespace dialogue_test {

class DialogueSceneTest : public world_test::ItemSceneTest {
 protected:
  void SetUp() override {
    ItemSceneTest::SetUp();
    engine::Resources::SetRoots({std::filesystem::path(INKBLADE_ASSETS)});
    engine::AudioLibrary::SetRoots({std::filesystem::path(INKBLADE_ASSETS)});
    engine::Templates::ClearCache();
    player = &PlayerOnFloor();
    GameManager::Instance->playerLayer = engine::LayerMask::Of(player_test::kPlayerLayer);
  }
  void TearDown() override {
    ItemSceneTest::TearDown();
    engine::Time::SetTimeScale(1);
  }

  /// The conversation panel, hidden until a conversation starts.
  DialogManager& Panel() {
    auto& o = scene().CreateObject("Dialogue");
    auto& panel = scene().CreateObject("Panel", &o);
    auto& left = scene().CreateObject("LeftIcon", &panel);
    auto& right = scene().CreateObject("RightIcon", &panel);
    auto& m = o.AddComponent<DialogManager>();
    m.Panel = &panel;
    m.leftIconImage = &left.AddComponent<engine::UiImage>();
    m.rightIconImage = &right.AddComponent<engine::UiImage>();
    m.colorNoTalk = {0.4f, 0.4f, 0.4f, 1};
    m.LeftDialog = &TextBox("LeftBox", panel);
    m.RightDialog = &TextBox("RightBox", panel);
    return m;
  }
  TextTyper& TextBox(const char* name, engine::SceneObject& parent) {
    auto& box = scene().CreateObject(name, &parent);
    box.AddComponent<engine::UiText>();
    return box.AddComponent<TextTyper>();
  }
  static const std::string& Shown(TextTyper& typer) { return typer.gameObject().GetComponent<engine::UiText>()->text; }
  engine::Collider2D& PlayerBody() { return *player->gameObject().GetComponent<engine::Collider2D>(); }

  Player* player = nullptr;
};

}  // namespace dialogue_test
