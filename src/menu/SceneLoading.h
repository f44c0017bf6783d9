#pragma once
// Loading a scene behind a progress bar: the bar and its percent text follow the load until the new
// scene replaces the one running the sequence. The splash, the main menu and the story share it.
#include <string>

#include "engine/object/Coroutine.h"
#include "engine/object/ObjectRef.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace menu {
/// Loads `name`; returns only when the load failed (the error is logged), with the scene still running.
engine::Task LoadWithProgress(std::string name, engine::Ref<engine::UiSlider> slider,
                              engine::Ref<engine::UiText> progressText);
/// Shows or hides a panel that may be unset.
inline void Show(const engine::ObjectRef& panel, bool show) {
  if (panel) panel->SetActive(show);
}
}  // namespace menu
