#pragma once
// A full-screen picture that teaches a control. Opening it stops the game (time scale 0) until the
// player closes it; a TutorialFlag in the level opens it with its own picture the first time the player
// touches the flag: the touch-button picture while the touch controls show, else the keyboard and gamepad
// one.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"

class Tutorial : public engine::Component, public engine::HasInstance<Tutorial> {
 public:
  engine::Ref<engine::UiImage> ImageTut;
  engine::ObjectRef Panel;
  const engine::AudioClip* sound = nullptr;

  bool isOpen() const { return open_; }
  void Open(const engine::Sprite* image);
  void Close();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void Declare(engine::TypeBuilder<Tutorial>& t);

 private:
  bool open_ = false;
};

class TutorialFlag : public engine::Component {
 public:
  const engine::Sprite* tutorialSprite = nullptr;  ///< the keyboard's and the gamepad's controls
  const engine::Sprite* touchSprite = nullptr;     ///< the touch buttons; without one tutorialSprite shows

  /// The picture for the controls in use.
  const engine::Sprite* Picture() const;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<TutorialFlag>& t);

 private:
  bool used_ = false;
};
