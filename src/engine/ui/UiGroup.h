#pragma once
// A group of widgets: everything on and below the group's object shares its opacity and its two flags.
//   alpha           multiplies the opacity of every widget below (groups inside groups multiply)
//   interactable    false: buttons, sliders and pointer handlers below do not react
//   blocksRaycasts  false: widgets below do not catch pointers, which fall through to what lies beneath
// A group with ignoreParentGroups starts afresh: the groups above it have no effect on or below it.
#include "engine/object/Component.h"

namespace engine {

class SceneObject;
template <class T>
class TypeBuilder;

class UiGroup : public Component {
 public:
  float alpha = 1;  ///< 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// Changes alpha to `targetAlpha` over `duration` seconds of scaled time, easing in and out
  /// (smoothstep). The fade holds while the time scale is 0 and while the object is inactive.
  /// A duration of 0 or less sets it at once.
  void FadeTo(float targetAlpha, float duration);
  bool IsFading() const { return fading_; }
  void StopFade() { fading_ = false; }

  /// Named operations for data (button actions, SendMessage); SetAlpha also stops a fade.
  void SetAlpha(float value);
  void SetInteractable(bool value) { interactable = value; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

  void Update() override;
  void OnDisable() override;
  void OnEnable() override;

  /// What the groups on and above an object add up to.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  /// Adds the enabled groups on `object` to `parent`, the effect of everything above it.
  static Effect Combine(const Effect& parent, const SceneObject& object);
  /// The effect on `object` of every enabled group on it and above it.
  static Effect EffectOn(const SceneObject& object);

  static void Declare(TypeBuilder<UiGroup>& t);

 private:
  bool fading_ = false;
  float from_ = 1, to_ = 1, duration_ = 0;
  double startTime_ = 0;
  double pausedElapsed_ = 0;  // scaled seconds of the fade done when the group was switched off
};

}  // namespace engine
