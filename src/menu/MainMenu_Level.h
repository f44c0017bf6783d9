#pragma once
// A level button of the map: locked (number hidden), open (the next level to play, animated) or passed,
// with a star for each of the level's scrolls ever found. Pressing an open one plays that level.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiText.h"

class MainMenu_Level : public engine::Component {
 public:
  bool loadSceneManual = false;
  std::string loadSceneManualName = "story1";
  int levelNumber = 1;
  engine::ObjectRef imgLock, imgOpen, imgPass;
  engine::Ref<engine::UiText> TextLevel;
  bool disableStarGroup = false;
  engine::ObjectRef StarGroup, Star1, Star2, Star3;
  /// What animates the next level's button (any component; enabled only on that button).
  engine::ObjectRef animated;

  void LoadScene();
  /// Reads the saved progress and shows the button's state (done when it starts).
  void Refresh();
  void Start() override { Refresh(); }
  /// The next level to play takes the keyboard and gamepad selection when its page shows.
  void OnEnable() override;
  static void Declare(engine::TypeBuilder<MainMenu_Level>& t);

 private:
  void ShowStars();
};
