/*
 * Start runs one coroutine, which sits out `delay` and then awaits the shared loading routine,
 * handing it the slider and text to report progress on.
 */
#include "menu/FlashScene.h"

#include "menu/SceneLoading.h"

using namespace engine;

void FlashScene::Declare(TypeBuilder<FlashScene>& t) {
  t.Field("sceneLoad", &FlashScene::sceneLoad);
  t.Field("delay", &FlashScene::delay).Min(0);
  t.Field("slider", &FlashScene::slider);
  t.Field("progressText", &FlashScene::progressText);
}

void FlashScene::Start() { StartCoroutine(WaitThenLoad()); }

Task FlashScene::WaitThenLoad() {
  co_await WaitForSeconds(delay);
  co_await menu::LoadWithProgress(sceneLoad, slider, progressText);
}

INKBLADE_COMPONENT(FlashScene)
