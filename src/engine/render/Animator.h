#pragma once
// Runs an animation controller on its object: keeps the parameters, moves between states, shows the
// current frame on the object's SpriteRenderer and calls the frame events' operations on the object
// (SceneObject::SendMessage). Advances by scaled time times `speed` each Update; a disabled animator
// holds its pose.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class Animator : public Component {
 public:
  const AnimatorController* controller = nullptr;
  /// Multiplies the playback rate of every state.
  float speed = 1;

  /// Changes the controller: parameters go back to their defaults and the default state starts.
  void SetController(const AnimatorController* newController);

  // Parameters. An unknown name, or one of another type, is warned about once and changes nothing.
  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  /// Sets a trigger; it stays set until a transition that tests it is taken, or ResetTrigger.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool HasParameter(std::string_view name) const;

  /// The parameter `name` of the current controller, checked once for its type, for setters called
  /// every frame; -1 (warned about once, as by the setters by name) when there is none of that type. An
  /// id belongs to the controller it was found in: look it up again after SetController.
  int ParameterId(const std::string& name, AnimatorController::ParameterType type) const;
  void SetBool(int id, bool value);
  void SetFloat(int id, float value);

  /// Name of the current state; empty without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
  /// Time in the current state over the length of one pass (1 = the end of the first pass; keeps
  /// growing while a looping state repeats).
  float normalizedTime() const;
  /// Index of the frame shown now within the current state.
  int currentFrame() const;
  /// Jumps to `stateName` at its start, with no transition (warns when there is no such state).
  void Play(const std::string& stateName);
  /// Advances by `seconds` (already scaled): transitions, then time and events, then the sprite.
  void Step(float seconds);

  void Awake() override;
  void Update() override;

  static void Declare(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Op("SetTrigger", &Animator::SetTrigger);
    t.Op("ResetTrigger", &Animator::ResetTrigger);
    t.Op("Play", &Animator::Play);
  }

 private:
  using Type = AnimatorController::ParameterType;
  bool Bind();
  int Parameter(const std::string& name, Type type, const char* use) const;
  float Value(int parameter) const;
  void Warn(const std::string& what, const std::string& message) const;
  void Enter(int state);
  void TryTransitions();
  bool Holds(const AnimatorController::Transition& transition) const;
  void Advance(float seconds);
  bool FireEvents(const AnimatorController::State& state, int frame);
  void ShowFrame();

  const AnimatorController* bound_ = nullptr;
  std::vector<float> values_;
  int state_ = -1;
  double time_ = 0;            // seconds in the state, at the state's rate
  long long fired_ = -1;       // frame position (counting every pass) whose events have fired
  unsigned long entries_ = 0;  // raised on each state entry, so events can tell the state changed under them
  Ref<SpriteRenderer> renderer_;
  bool rendererWarned_ = false;
  mutable std::set<std::string> warnedHere_;  // warnings given while there is no controller
};

}  // namespace engine
