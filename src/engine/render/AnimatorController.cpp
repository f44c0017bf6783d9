/*
 * Compiles JSON animator files into AnimatorController objects and hands them out by name through
 * a cache. A lookup that needs loading runs Load, which finds and parses the file and passes it to
 * FromJson. That reads parameters, then states, then transitions, in this order because
 * transitions are resolved to indexes into the first two lists. Problems are gathered as text
 * under nested headings while reading goes on, so one load can report many; a single one rejects
 * the whole controller. Only a clean read gets its name indexes and per-state transition lists.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>

#include "engine/base/AssetCache.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace engine {
using nlohmann::json;

namespace {

using Controller = AnimatorController;

// Collects errors under one heading ("file: state 'idle'").
struct Errors {
  // Copies made by Under refer to the same list, so nested headings report into one place; the
  // list must outlive them.
  std::vector<std::string>& out;
  std::string at;
  void Add(const std::string& message) const { out.push_back(at + ": " + message); }
  void Field(const std::string& field, const std::string& message) const {
    out.push_back(at + ": field '" + field + "': " + message);
  }
  // Headings grow from the outside in, for example "file: state 'idle': event 0".
  Errors Under(const std::string& where) const { return {out, at + ": " + where}; }
};

// Makes a misspelled field an error instead of a setting that is silently ignored. `data` must
// already be known to be an object.
void CheckKeys(const json& data, std::initializer_list<const char*> allowed, const Errors& e) {
  for (const auto& item : data.items()) {
    const std::string& key = item.key();
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
      e.Add("unknown field '" + key + "'");
  }
}

// True only when the key is present and was read. A missing key is no error and leaves `out`
// alone, so callers put the default there first and check ranges only on a true result.
template <class T>
bool ReadOptional(const json& data, const char* key, T& out, const Errors& e) {
  auto it = data.find(key);
  if (it == data.end()) return false;
  std::string why;
  if (!FieldCodec<T>::Read(*it, out, why)) {
    e.Field(key, why);
    return false;
  }
  return true;
}

// An empty result means the error has been reported already; callers only have to test for it and
// need not add a message.
std::string StringField(const json& data, const char* key, const Errors& e) {
  auto it = data.find(key);
  if (it == data.end() || !it->is_string() || it->get<std::string>().empty()) {
    e.Field(key, it == data.end() ? "missing" : "expected a name");
    return {};
  }
  return it->get<std::string>();
}

// The match is exact, case included. `out` is untouched when nothing matches.
bool ReadParameterType(const std::string& text, Controller::ParameterType& out) {
  static const std::pair<const char*, Controller::ParameterType> kTypes[] = {
      {"float", Controller::ParameterType::Float},
      {"int", Controller::ParameterType::Int},
      {"bool", Controller::ParameterType::Bool},
      {"trigger", Controller::ParameterType::Trigger}};
  for (const auto& [name, type] : kTypes)
    if (text == name) return out = type, true;
  return false;
}

void ReadParameter(const json& p, Controller::Parameter& param, const Errors& e, Controller& c);
void ReadNamedState(const json& s, Controller::State state, Controller& c, const Errors& e);

void ReadParameters(const json& list, Controller& c, const Errors& top) {
  if (!list.is_array()) return top.Field("parameters", "expected a list");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& p = list[i];
    // Entries are headed by their index until the name is known, then by name. A bad entry is
    // skipped and the rest are still read, so their errors show up in the same load.
    Errors e = top.Under("parameter " + std::to_string(i));
    if (!p.is_object()) {
      e.Add("expected an object with name and type");
      continue;
    }
    Controller::Parameter param;
    param.name = StringField(p, "name", e);
    if (param.name.empty()) continue;
    ReadParameter(p, param, top.Under("parameter '" + param.name + "'"), c);
  }
}

void ReadParameter(const json& p, Controller::Parameter& param, const Errors& e, Controller& c) {
  CheckKeys(p, {"name", "type", "default"}, e);
  // Searched before this parameter is added, so a hit is an earlier one. Reading continues, as the
  // recorded error already rejects the controller.
  if (c.FindParameter(param.name) >= 0) e.Add("defined twice");
  auto type = p.find("type");
  std::string typeName = type != p.end() && type->is_string() ? type->get<std::string>() : std::string();
  // A parameter with a bad type is not added, so conditions that test it will report it as unknown
  // as well.
  if (!ReadParameterType(typeName, param.type))
    return e.Field("type", "expected float, int, bool or trigger");
  if (p.contains("default")) {
    // The default is read in the parameter's own type and then kept as a float, with a bool as 1
    // or 0, just as the Animator's setters store it.
    switch (param.type) {
      case Controller::ParameterType::Float:
        ReadOptional(p, "default", param.defaultValue, e);
        break;
      case Controller::ParameterType::Int: {
        int v = 0;
        if (ReadOptional(p, "default", v, e)) param.defaultValue = static_cast<float>(v);
        break;
      }
      case Controller::ParameterType::Bool: {
        bool v = false;
        if (ReadOptional(p, "default", v, e)) param.defaultValue = v ? 1.0f : 0.0f;
        break;
      }
      case Controller::ParameterType::Trigger:
        e.Field("default", "a trigger has no default");
        break;
    }
  }
  c.parameters.push_back(param);
}

OpArg ReadArg(const json& v, const Errors& e) {
  if (v.is_null()) return {};
  if (v.is_boolean()) return v.get<bool>();
  // Must come before the is_number test, which is true for integers too: 3 becomes an int and 3.0
  // a float.
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) return v.get<std::string>();
  e.Field("arg", "expected a bool, a number or a string");
  return {};
}

// Needs the state's frames to be read already, since the accepted range comes from frameCount().
void ReadEvents(const json& list, Controller::State& state, const Errors& e) {
  if (!list.is_array()) return e.Field("events", "expected a list");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& ev = list[i];
    Errors at = e.Under("event " + std::to_string(i));
    if (!ev.is_object()) {
      at.Add("expected an object with frame and operation");
      continue;
    }
    CheckKeys(ev, {"frame", "operation", "arg"}, at);
    Controller::Event event;
    auto frame = ev.find("frame");
    if (frame != ev.end() && frame->is_string() && frame->get<std::string>() == "end") {
      // One past the last frame: in a 4-frame state the numbers 0 to 3 are accepted and "end" is
      // stored as 4, the frame Animator::Advance asks for when a pass is complete.
      event.frame = state.frameCount();
    } else if (frame == ev.end() || !frame->is_number_integer() || frame->get<int>() < 0 ||
               frame->get<int>() >= state.frameCount()) {
      at.Field("frame", "expected a frame number from 0 to " + std::to_string(state.frameCount() - 1) +
                            ", or \"end\"");
      continue;
    } else {
      event.frame = frame->get<int>();
    }
    event.operation = StringField(ev, "operation", at);
    if (ev.contains("arg")) event.arg = ReadArg(ev["arg"], at);
    // An event without an operation was reported by StringField and is dropped.
    if (!event.operation.empty()) state.events.push_back(std::move(event));
  }
  // Stable, so events on the same frame keep their order in the file, which is the order
  // Animator::FireEvents calls them in.
  std::stable_sort(state.events.begin(), state.events.end(),
                   [](const Controller::Event& a, const Controller::Event& b) { return a.frame < b.frame; });
}

void ReadState(const json& s, size_t index, Controller& c, const Errors& top) {
  Errors e = top.Under("state " + std::to_string(index));
  if (!s.is_object()) return e.Add("expected an object with a name");
  Controller::State state;
  state.name = StringField(s, "name", e);
  if (state.name.empty()) return;
  // Built before the state is moved away below, as the heading needs its name.
  Errors named = top.Under("state '" + state.name + "'");
  ReadNamedState(s, std::move(state), c, named);
}

// Bounds that keep frame positions far from overflow; real animations sit well inside them.
constexpr float kMaxFps = kMaxAnimationFps, kMaxLength = 1e6f, kMaxSpeed = 1000;

void ReadNamedState(const json& s, Controller::State state, Controller& c, const Errors& e) {
  CheckKeys(s, {"name", "animation", "frames", "fps", "speed", "loop", "length", "events"}, e);
  // ReadFrom turns "Any" into kAny, so a state of that name could never be the source of a
  // transition.
  if (state.name == "Any") e.Field("name", "'Any' stands for every state and cannot name one");
  if (c.FindState(state.name) >= 0) e.Add("defined twice");

  bool hasAnimation = s.contains("animation"), hasFrames = s.contains("frames");
  if (hasAnimation && hasFrames) e.Add("give either 'animation' or 'frames', not both");
  // Copies the animation's frames, rate and looping into the state. The state's own "fps" and
  // "loop", read further down, then override them.
  if (hasAnimation) {
    std::string error;
    const json& ref = s["animation"];
    const SpriteAnimation* animation =
        ref.is_string() ? SpriteSheet::FindAnimation(ref.get<std::string>(), error) : nullptr;
    if (!ref.is_string()) error = "expected \"sheet:animation\"";
    if (animation) {
      state.frames = animation->frames;
      state.fps = animation->fps;
      state.loop = animation->loop;
    } else {
      e.Field("animation", error);
    }
  } else if (hasFrames) {
    const json& list = s["frames"];
    if (!list.is_array() || list.empty()) e.Field("frames", "expected a list of \"sheet:frame\" names");
    // The loop goes on after a bad entry, so each wrong frame name is reported with its position
    // in the list.
    for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
      std::string error;
      const Sprite* sprite = nullptr;
      // The read may succeed and still yield no sprite; `error` can be empty then, hence the
      // fallback text.
      if (!FieldCodec<const Sprite*>::Read(list[i], sprite, error) || !sprite)
        e.Field("frames", "[" + std::to_string(i) + "]: " + (error.empty() ? "expected a sprite" : error));
      else
        state.frames.push_back(sprite);
    }
  } else {
    // A state with neither source is a timed pause without sprites. Its length becomes a frame
    // rate at which one frame fills the whole length: 2 seconds gives 0.5 frames per second.
    float length = 1;
    ReadOptional(s, "length", length, e);
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(length >= 1 / kMaxFps && length <= kMaxLength))
      e.Field("length", "must be between 0.001 and 1000000 seconds");
    else
      state.fps = 1 / length;
  }
  // Read after the frame source, so a given "fps" replaces the rate from the animation or from
  // "length". The range is tested only when the field is present.
  if (ReadOptional(s, "fps", state.fps, e) && !(state.fps > 0 && state.fps <= kMaxFps))
    e.Field("fps", "must be above zero and at most 1000");
  // Zero is allowed here, unlike for fps: time then stands still in the state, and only a
  // transition or Play leaves it.
  if (ReadOptional(s, "speed", state.speed, e) && !(state.speed >= 0 && state.speed <= kMaxSpeed))
    e.Field("speed", "must be between 0 and 1000");
  ReadOptional(s, "loop", state.loop, e);
  if (s.contains("events")) ReadEvents(s["events"], state, e);
  // Added even after errors, so that transitions naming this state do not raise a misleading "no
  // state" on top.
  c.states.push_back(std::move(state));
}

// Resolves the parameter to its index and picks the test by the parameter's type. False means the
// reason was reported and `out` must not be used. The parameters must be complete before this
// runs.
bool ReadCondition(const json& data, const Controller& c, const Errors& e, Controller::Condition& out) {
  if (!data.is_object()) return e.Add("expected an object with a parameter"), false;
  std::string name = StringField(data, "parameter", e);
  if (name.empty()) return false;
  out.parameter = c.FindParameter(name);
  if (out.parameter < 0) return e.Field("parameter", "no parameter '" + name + "'"), false;
  using Type = Controller::ParameterType;
  using Mode = Controller::Mode;
  Type type = c.parameters[static_cast<size_t>(out.parameter)].type;
  struct Op {
    const char* key;
    Mode mode;
  };
  static const Op kNumberOps[] = {{"greater", Mode::Greater},
                                  {"less", Mode::Less},
                                  {"equals", Mode::Equals},
                                  {"notEqual", Mode::NotEqual}};
  int operators = 0;
  // Walks the keys instead of looking for known ones, so an unknown test, or one that does not
  // suit the type, is reported by name.
  for (const auto& [key, value] : data.items()) {
    if (key == "parameter") continue;
    ++operators;
    // On any other type "is" falls through to the operator lookup, is not found there and gets the
    // "not allowed" message.
    if (key == "is" && type == Type::Bool) {
      bool is = true;
      if (ReadOptional(data, "is", is, e)) out.mode = is ? Mode::If : Mode::IfNot;
      continue;
    }
    const std::string& field = key;  // a plain reference: lambdas of clang 14 cannot capture a binding
    const Op* op = std::find_if(std::begin(kNumberOps), std::end(kNumberOps),
                                [&](const Op& o) { return field == o.key; });
    bool numeric = type == Type::Float || type == Type::Int;
    // Ints take all four tests, floats only greater and less; bools and triggers take none of
    // them.
    bool allowed = op != std::end(kNumberOps) && numeric &&
                   (type == Type::Int || op->mode == Mode::Greater || op->mode == Mode::Less);
    if (!allowed) {
      const char* expect = type == Type::Bool      ? "a bool condition takes \"is\": true or false"
                           : type == Type::Trigger ? "a trigger condition takes nothing but the parameter"
                           : type == Type::Float   ? "a float condition takes \"greater\" or \"less\""
                                                 : "an int condition takes greater, less, equals or notEqual";
      e.Field(key, std::string("not allowed for '") + name + "': " + expect);
      return false;
    }
    out.mode = op->mode;
    // Read as an int and then converted, matching how Animator::SetInteger stores the value it is
    // compared with.
    if (type == Type::Int) {
      int v = 0;
      if (!ReadOptional(data, op->key, v, e)) return false;
      out.threshold = static_cast<float>(v);
    } else if (!ReadOptional(data, op->key, out.threshold, e)) {
      return false;
    }
  }
  // Two tests in one condition would overwrite each other's mode. A range such as above 1 and
  // below 5 is written as two conditions, which must both hold.
  if (operators > 1) return e.Add("give one test per condition"), false;
  if (operators == 0 && type != Type::Trigger) {
    e.Add("parameter '" + name + "' needs a test (is, greater, less, equals or notEqual)");
    return false;
  }
  // A trigger is tested by naming it alone; If then holds while its value is not 0, which is how
  // SetTrigger leaves it.
  if (type == Type::Trigger) out.mode = Mode::If;
  return true;
}

// Accepts one name or a list and returns state indexes, with kAny for "Any". Bad names are
// reported and left out, so the result may be shorter than the list, or empty.
std::vector<int> ReadFrom(const json& data, const Controller& c, const Errors& e) {
  std::vector<int> out;
  auto one = [&](const json& v) {
    if (!v.is_string()) return e.Field("from", "expected a state name, \"Any\" or a list of state names");
    std::string name = v.get<std::string>();
    if (name == "Any") return out.push_back(Controller::kAny);
    int s = c.FindState(name);
    if (s < 0) return e.Field("from", "no state '" + name + "'");
    out.push_back(s);
  };
  auto it = data.find("from");
  if (it == data.end())
    e.Field("from", "missing");
  else if (it->is_array())
    for (const auto& v : *it) one(v);
  else
    one(*it);
  return out;
}

// Used for error headings only, so it takes whatever is there: ["idle", "run"] becomes
// "[idle,run]", and a missing or wrongly typed value becomes "?".
std::string Describe(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_array()) {
    std::string s;
    for (const auto& item : v)
      s += (s.empty() ? "" : ",") + (item.is_string() ? item.get<std::string>() : "?");
    return "[" + s + "]";
  }
  return "?";
}

void ReadTransition(const json& t, size_t index, Controller& c, const Errors& top) {
  std::string label = "transition " + std::to_string(index);
  // value() throws on anything but an object, so the names are added only after this test; the
  // heading then reads like "transition 2 (idle -> run)".
  if (t.is_object())
    label += " (" + Describe(t.value("from", json())) + " -> " + Describe(t.value("to", json())) + ")";
  Errors e = top.Under(label);
  if (!t.is_object()) return e.Add("expected an object with from and to");
  CheckKeys(t, {"from", "to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf"}, e);
  Controller::Transition transition;
  std::vector<int> from = ReadFrom(t, c, e);
  std::string to = StringField(t, "to", e);
  transition.to = c.FindState(to);
  // An empty name was reported by StringField, so it gets no second message here.
  if (!to.empty() && transition.to < 0) e.Field("to", "no state '" + to + "'");
  if (auto list = t.find("conditions"); list != t.end()) {
    if (!list->is_array()) e.Field("conditions", "expected a list");
    for (size_t i = 0; list->is_array() && i < list->size(); ++i) {
      Controller::Condition condition;
      if (ReadCondition((*list)[i], c, e.Under("condition " + std::to_string(i)), condition))
        transition.conditions.push_back(condition);
    }
  }
  bool exitGiven = ReadOptional(t, "exitTime", transition.exitTime, e);
  if (exitGiven && transition.exitTime < 0) e.Field("exitTime", "must not be below zero");
  // Giving "exitTime" switches the exit time on by itself. An explicit "hasExitTime", read next,
  // has the last word: 0.9 together with false leaves it off.
  transition.hasExitTime = exitGiven;
  ReadOptional(t, "hasExitTime", transition.hasExitTime, e);
  ReadOptional(t, "canTransitionToSelf", transition.canTransitionToSelf, e);
  bool fromAny = std::find(from.begin(), from.end(), Controller::kAny) != from.end();
  // Named sources may leave out both: the transition then passes at the first step in that state,
  // unless an earlier candidate is taken.
  if (fromAny && !transition.hasExitTime && !t.contains("conditions"))
    e.Add("a transition from Any needs a condition or an exit time, or it is taken every frame");
  if (transition.to < 0) return;
  // Stores one transition per source, so each has a single `from`: ["idle", "run"] to "hit"
  // becomes two entries that differ only there.
  for (int f : from) {
    transition.from = f;
    c.transitions.push_back(transition);
  }
}

std::unique_ptr<Controller> Load(const std::string& name, std::string& error) {
  // Names that lead out of the data folders are turned away before the search.
  if (!Resources::IsSafeRelative(name + ".json")) {
    error = "animator controller '" + name + "': the name must stay inside the data folders";
    return nullptr;
  }
  auto file = Resources::Find("animators", name, ".json");
  if (!file) {
    error = "unknown animator controller '" + name + "' (no animators/" + name + ".json in the data folders)";
    return nullptr;
  }
  std::string shown = Resources::Display(*file);
  auto data = ReadJsonFile(*file, error, shown);
  if (!data) return nullptr;
  std::vector<std::string> errors;
  auto controller =
      CatchJsonErrors(shown, error, [&] { return Controller::FromJson(*data, name, shown, errors); });
  // Puts the collected messages on separate lines, after any text already in `error`.
  for (const auto& line : errors) error += (error.empty() ? "" : "\n") + line;
  return controller;
}

AssetCache<Controller>& Cache() {
  // Created on first use, so a lookup made while other globals are being set up does not depend on
  // their order.
  static AssetCache<Controller> cache(&Load);
  return cache;
}

}  // namespace

// The index is filled only at the end of FromJson. Until then the scan answers, which is what lets
// the readers look up names they have just added. An unknown name gives -1 either way.
int AnimatorController::FindParameter(std::string_view parameterName) const {
  if (auto it = parameterIndex_.find(parameterName); it != parameterIndex_.end()) return it->second;
  for (size_t i = 0; i < parameters.size(); ++i)  // still being compiled
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
  if (auto it = stateIndex_.find(stateName); it != stateIndex_.end()) return it->second;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const json& data,
                                                                 const std::string& controllerName,
                                                                 const std::string& file,
                                                                 std::vector<std::string>& errors) {
  Errors e{errors, file};
  if (!data.is_object()) {
    e.Add("expected an object with parameters, states and transitions");
    return nullptr;
  }
  // The caller's list may already hold messages; only those added from here on reject this
  // controller.
  size_t before = errors.size();
  auto c = std::make_unique<AnimatorController>();
  c->name = controllerName;
  c->file = file;
  CheckKeys(data, {"parameters", "defaultState", "states", "transitions"}, e);
  if (data.contains("parameters")) ReadParameters(data["parameters"], *c, e);
  auto states = data.find("states");
  if (states == data.end() || !states->is_array() || states->empty()) {
    e.Field("states", "expected a list of at least one state");
  } else {
    for (size_t i = 0; i < states->size(); ++i) ReadState((*states)[i], i, *c, e);
  }
  if (auto d = data.find("defaultState"); d != data.end()) {
    // Resolved after the states are read. A value that is not a string takes the same error path,
    // and dump() shows it as written.
    c->defaultState = d->is_string() ? c->FindState(d->get<std::string>()) : -1;
    if (c->defaultState < 0) e.Field("defaultState", "no state " + d->dump());
  }
  if (auto list = data.find("transitions"); list != data.end()) {
    if (!list->is_array()) e.Field("transitions", "expected a list");
    for (size_t i = 0; list->is_array() && i < list->size(); ++i) ReadTransition((*list)[i], i, *c, e);
  }
  // Everything below relies on this: names are unique, and state and parameter indexes were
  // resolved.
  if (errors.size() > before) return nullptr;

  for (size_t i = 0; i < c->parameters.size(); ++i)
    c->parameterIndex_[c->parameters[i].name] = static_cast<int>(i);
  for (size_t i = 0; i < c->states.size(); ++i) c->stateIndex_[c->states[i].name] = static_cast<int>(i);
  c->candidates_.assign(c->states.size(), {});
  // Lists each state's candidates with the transitions from Any first and its own after them, both
  // in file order. If transition 0 is idle to run and 1 is Any to hit, idle gets 1, 0 and run gets
  // 1. Animator::TryTransitions takes the first that passes, so this order is the priority.
  for (size_t s = 0; s < c->states.size(); ++s) {
    for (size_t t = 0; t < c->transitions.size(); ++t)
      if (c->transitions[t].from == kAny) c->candidates_[s].push_back(static_cast<int>(t));
    for (size_t t = 0; t < c->transitions.size(); ++t)
      if (c->transitions[t].from == static_cast<int>(s)) c->candidates_[s].push_back(static_cast<int>(t));
  }
  return c;
}

const AnimatorController* AnimatorController::Find(std::string_view controllerName, std::string& error) {
  return Cache().Find(controllerName, error);
}

const AnimatorController* AnimatorController::Get(std::string_view controllerName) {
  return Cache().Get(controllerName);
}

void AnimatorController::ClearCache() {
  Cache().Clear();
}

// Lets a JSON field name a controller: the name is looked up with Find, so the field ends up with
// a pointer from the same cache.
bool FieldCodec<const AnimatorController*>::Read(const json& v, const AnimatorController*& out,
                                                 std::string& error) {
  return detail::ReadNamed(
      v, out, error, "an animator controller name",
      [](const std::string& name, std::string& e) { return AnimatorController::Find(name, e); });
}

}  // namespace engine
