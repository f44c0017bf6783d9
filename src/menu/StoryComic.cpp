/*
 * Start runs Pages as a single coroutine, which plays the music, steps through sceneDatas, shows
 * the black screen if there is one and ends in LoadScene. Skip stops that coroutine and leaves by
 * the same exit, where loading_ lets only the first call through.
 */
#include "menu/StoryComic.h"

#include "core/SoundManager.h"
#include "menu/SceneLoading.h"
#include "ui/BlackScreenUI.h"

using namespace engine;

void StoryComic::Declare(TypeBuilder<StoryComic>& t) {
  t.Field("anim", &StoryComic::anim);
  t.Field("textTyper", &StoryComic::textTyper);
  t.Field("textObj", &StoryComic::textObj);
  t.Field("animNextScene", &StoryComic::animNextScene);
  t.Field("delay", &StoryComic::delay).Min(0);
  t.Field("nextSceneName", &StoryComic::nextSceneName);
  t.Field("LoadingObj", &StoryComic::LoadingObj);
  t.Field("backgroundMusic", &StoryComic::backgroundMusic);
  t.Field("sceneDatas", &StoryComic::sceneDatas);
  t.Field("slider", &StoryComic::slider);
  t.Field("progressText", &StoryComic::progressText);
  t.Op("Skip", &StoryComic::Skip);
  t.Op("LoadScene", &StoryComic::LoadScene);
}

void StoryComic::Start() { pages_ = StartCoroutine(Pages()); }

void StoryComic::ShowCaption(const std::string& message) {
  if (textTyper) textTyper->Reset(message);
}

Task StoryComic::Pages() {
  SoundManager::PlayMusic(backgroundMusic, 0.8f);
  menu::Show(textObj, false);
  menu::Show(LoadingObj, false);
  co_await WaitForSeconds(delay);
  menu::Show(textObj, true);
  // The counter is a member so that PageShown can report it. With three pages it runs 0, 1, 2 and
  // rests at 3.
  for (page_ = 0; page_ < int(sceneDatas.size()); ++page_) {
    const SceneData& page = sceneDatas[page_];
    ShowCaption(page.message);
    if (anim) anim->SetTrigger(animNextScene);
    SoundManager::PlaySfx(page.sound);
    if (page.stopBackgroundMusic) SoundManager::PauseMusic(true);
    // Nothing here hides the object again, so what one page reveals stays up during the following
    // pages.
    menu::Show(page.activeObj, true);
    co_await WaitForSeconds(page.sceneLengthTime);
  }
  if (BlackScreenUI::instance) {
    BlackScreenUI::instance->Show(2);
    // Matches the 2 given to Show, so change both together.
    co_await WaitForSeconds(2);
  }
  LoadScene();
}

void StoryComic::Skip() {
  // Without this the pages would go on changing behind the loading panel.
  StopCoroutine(pages_);
  LoadScene();
}

void StoryComic::LoadScene() {
  if (loading_) return;  // a skip during the last fade must not start a second load
  loading_ = true;
  menu::Show(LoadingObj, true);
  StartCoroutine(menu::LoadWithProgress(nextSceneName, slider, progressText));
}

INKBLADE_COMPONENT(StoryComic)
