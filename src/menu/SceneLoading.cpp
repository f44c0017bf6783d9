/*
 * Runs a scene load as a coroutine, passing its progress to an optional slider and text.
 */
#include "menu/SceneLoading.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/SceneManager.h"
#include "ui/MenuManager.h"

namespace menu {

// The arguments are taken by value because the coroutine goes on after the caller's statement
// ends, when references could dangle.
engine::Task LoadWithProgress(std::string name, engine::Ref<engine::UiSlider> slider,
                              engine::Ref<engine::UiText> progressText) {
  if (progressText) progressText->SetText(MenuManager::LoadingText(0));
  co_await engine::NextFrame();  // the loading screen is drawn before the load holds the frame up
  auto operation = engine::SceneManager::LoadSceneAsync(name);
  while (!operation->isDone) {
    // Progress is scaled so that 0.9 fills the bar: 0.45 shows as half, and anything above 0.9 is
    // held at 1.
    const float progress = std::clamp(operation->progress / 0.9f, 0.f, 1.f);
    if (slider) slider->SetValue(progress);
    if (progressText) progressText->SetText(MenuManager::LoadingText(progress));
    co_await engine::NextFrame();
  }
  engine::Log::Error("the scene '" + name + "' could not be loaded");
}

}  // namespace menu
