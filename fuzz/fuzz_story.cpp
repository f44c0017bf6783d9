// Story pages (a story scene's StoryComic.sceneDatas): the list is read as the scene reader reads it,
// and when it reads, the story plays its pages, typing each caption, until it asks for the next scene.
#include "Harness.h"
#include "dialogue/TextTyper.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/ui/UiText.h"
#include "menu/StoryComic.h"
#include "support/WorldFixture.h"

int fuzz::FuzzStory(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEngineOnce();
  std::string error;
  const auto json = engine::ParseJson({reinterpret_cast<const char*>(data), size}, "fuzz.json", error);
  std::vector<SceneData> pages;
  if (!json || !engine::FieldCodec<std::vector<SceneData>>::Read(*json, pages, error)) {
    engine::Log::Clear();
    return 0;
  }
  auto& root = engine::World::Get().active().CreateObject("Story");
  engine::World::Get().active().CreateObject("Pages", &root);
  auto& caption = engine::World::Get().active().CreateObject("Caption", &root);
  caption.AddComponent<engine::UiText>();
  auto& story = root.AddComponent<StoryComic>();
  story.textTyper = &caption.AddComponent<TextTyper>();
  story.textObj = &caption;
  story.delay = 0;
  story.nextSceneName = "NoSuchScene";
  for (SceneData& page : pages) engine::FieldCodec<SceneData>::Resolve(page, root, error);
  story.sceneDatas = std::move(pages);
  for (int frame = 0; frame < 600; ++frame) testing_support::StepWorld(0.1f);
  engine::SceneManager::ApplyPendingLoad();  // the next scene is asked for; there is none
  engine::World::Get().Reset();
  engine::Log::Clear();
  return 0;
}

INKBLADE_FUZZ_ENTRY(fuzz::FuzzStory)
