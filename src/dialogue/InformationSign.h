#pragma once
// A sign that shows its message picture while the player stands near it. It can teach a control: the
// on-screen button named by `activeButton` stays hidden until the sign is first read, then stays. It
// can also hand out an item (usually darts) again and again: a new one at most every `spawnDelay`
// seconds, and only once the last one was taken.
#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

class InformationSign : public engine::Component, public ICheckedData {
 public:
  enum class SetButton : int { None = 0, Jump = 1, Weapon = 2, Dash = 3 };
  enum class DetectZone : int { Circle = 0, Box = 1 };
  static constexpr float kFadeTime = 0.2f;

  SetButton activeButton = SetButton::None;
  DetectZone detectZone = DetectZone::Circle;
  float radius = 1;
  float detectHigh = 3;  ///< height of the box, which is 1 wide
  const engine::AudioClip* sound = nullptr;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  ///< the message picture
  engine::ObjectRef inforContainer;                    ///< more shown while the player is near
  engine::ObjectRef mobileTut, windowsTut;             ///< the touch and the keyboard/gamepad hint
  bool spawnItem = false;
  const engine::ObjectTemplate* item = nullptr;
  float spawnDelay = 2;
  engine::Vec2 localOffset{0, 0.5f};

  bool isPlayerNear() const { return near_; }

  /// A sign that should hand out items but has none.
  std::string DataProblem() const override;
  void Start() override;
  static void Declare(engine::TypeBuilder<InformationSign>& t);

 private:
  engine::Task Watch();
  engine::Task HandOut();
  engine::Task Fade(float targetAlpha);
  bool PlayerInside() const;
  void PlayerArrived();
  void PlayerLeft();
  void ShowButton(bool show);
  /// The touch hint on a touch screen, else the keyboard and gamepad one.
  void ShowHintForControls();

  engine::Color shownColor_{1, 1, 1, 1};
  engine::ObjectRef handedOut_;
  engine::CoroutineHandle fade_;
  bool near_ = false;
  bool handingOut_ = false;
};
