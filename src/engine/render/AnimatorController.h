#pragma once
// Animation state machines as data: assets/animators/NAME.json.
//
//   { "parameters": [ {"name": "speed", "type": "float", "default": 0},
//                     {"name": "isGrounded", "type": "bool", "default": true},
//                     {"name": "combo_", "type": "int"}, {"name": "hurt", "type": "trigger"} ],
//     "defaultState": "idle",
//     "states": [
//       {"name": "idle", "animation": "player:idle"},
//       {"name": "swing", "frames": ["player:melee_1_0", "player:melee_1_1"], "fps": 12, "loop": false,
//        "speed": 1.5, "events": [{"frame": 1, "operation": "AnimMeleeAttack"},
//                                 {"frame": "end", "operation": "ComboEnd", "arg": 0}]} ],
//     "transitions": [
//       {"from": "idle", "to": "swing", "conditions": [{"parameter": "combo_", "equals": 1}]},
//       {"from": ["swing"], "to": "idle", "hasExitTime": true, "exitTime": 1},
//       {"from": "Any", "to": "hurt", "conditions": [{"parameter": "hurt"}]} ] }
//
// A state shows a sheet animation ("sheet:animation", whose fps and loop it takes unless it sets its own)
// or a list of frames ("sheet:frame"), or no sprite at all for "length" seconds. "speed" multiplies its
// rate. Conditions: a bool needs "is": true|false; a float "greater" or "less"; an int "greater", "less",
// "equals" or "notEqual"; a trigger nothing (it is consumed when its transition is taken). Transitions
// from "Any" are tried first, then those of the current state, each in file order; the first whose
// conditions all hold (and whose exit time has come, as normalised time: 1 = the end of one pass) is
// taken ("exitTime" alone implies "hasExitTime"). An Any transition does not re-enter the current state
// unless "canTransitionToSelf" is true. "from" may also be a list of states.
// Events call the named operation (with "arg": a bool, number or string) on the animator's object when
// their frame begins ("end": when the last frame ends), once each pass.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/FieldCodec.h"
#include "engine/object/OpArg.h"
#include "engine/render/Sprite.h"

namespace engine {

class AnimatorController {
 public:
  enum class ParameterType { Float, Int, Bool, Trigger };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  ///< bools and triggers: 0 or 1
  };
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  struct Condition {
    int parameter = 0;
    Mode mode = Mode::If;
    float threshold = 0;
  };
  static constexpr int kAny = -1;
  struct Transition {
    int from = kAny;
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  ///< normalised time since entering the state
    bool canTransitionToSelf = false;
  };
  struct Event {
    int frame = 0;  ///< 0-based; frameCount() means the end of the last frame
    std::string operation;
    OpArg arg;
  };
  struct State {
    std::string name;
    std::vector<const Sprite*> frames;  ///< empty for a state without a sprite
    float fps = 12;  ///< frames a second (a state without a sprite has one frame of its length)
    float speed = 1;
    bool loop = true;
    std::vector<Event> events;  ///< sorted by frame
    int frameCount() const { return frames.empty() ? 1 : static_cast<int>(frames.size()); }
    /// Seconds of one pass at speed 1.
    float Length() const { return static_cast<float>(frameCount()) / fps; }
  };

  std::string name;
  std::string file;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int defaultState = 0;

  int FindParameter(std::string_view parameterName) const;
  int FindState(std::string_view stateName) const;
  /// Transitions to try from `state`: those from Any first, then the state's own, in file order.
  const std::vector<int>& TransitionsFrom(int state) const { return candidates_[static_cast<size_t>(state)]; }
  /// True the first time `what` is asked for (warnings once per name).
  bool FirstWarning(const std::string& what) const { return warned_.insert(what).second; }

  /// The controller animators/NAME, loaded once; nullptr with the errors logged once when missing or bad.
  static const AnimatorController* Get(std::string_view controllerName);
  /// Like Get, but gives the errors (joined by newlines) instead of logging them.
  static const AnimatorController* Find(std::string_view controllerName, std::string& error);
  /// Compiles a controller held in memory; errors name `file`, the state or transition and the field.
  static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& data,
                                                      const std::string& controllerName,
                                                      const std::string& file,
                                                      std::vector<std::string>& errors);
  /// Forgets loaded controllers (they stay valid for animators still using them).
  static void ClearCache();

 private:
  std::map<std::string, int, std::less<>> parameterIndex_, stateIndex_;
  std::vector<std::vector<int>> candidates_;
  mutable std::set<std::string> warned_;
};

/// Controller fields in data: the controller's name below animators/, or null.
template <>
struct FieldCodec<const AnimatorController*> {
  static std::string Kind() { return "animator controller"; }
  static bool Read(const nlohmann::json& v, const AnimatorController*& out, std::string& error);
  static nlohmann::json Write(const AnimatorController* c) {
    return c ? nlohmann::json(c->name) : nlohmann::json(nullptr);
  }
};

}  // namespace engine
