#pragma once
// A story: captioned pages shown in turn, each for its own time, then the next scene (Skip goes there at
// once). Each page's caption is typed in.
#include <string>
#include <vector>

#include "core/LevelMapType.h"
#include "dialogue/TextTyper.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "menu/SceneDataCodec.h"

class StoryComic : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  /// Types each page's message into the caption.
  engine::Ref<TextTyper> textTyper;
  engine::ObjectRef textObj;
  std::string animNextScene = "next";
  float delay = 1;
  std::string nextSceneName = "MainMenu";
  engine::ObjectRef LoadingObj;
  const engine::AudioClip* backgroundMusic = nullptr;
  std::vector<SceneData> sceneDatas;
  engine::Ref<engine::UiSlider> slider;
  engine::Ref<engine::UiText> progressText;

  void Skip();
  void LoadScene();
  /// The page being shown (0 before the first, sceneDatas.size() after the last).
  int PageShown() const { return page_; }

  void Start() override;
  static void Declare(engine::TypeBuilder<StoryComic>& t);

 private:
  engine::Task Pages();
  void ShowCaption(const std::string& message);
  engine::CoroutineHandle pages_;
  bool loading_ = false;
  int page_ = 0;
};
