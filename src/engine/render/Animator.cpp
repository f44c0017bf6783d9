/*
 * Plays an AnimatorController's states on a scene object. Update passes scaled time to Step, which
 * binds the current controller, takes at most one transition, advances the state's time, fires the
 * events of the frames passed and puts the current frame on the sprite renderer. Parameters are
 * kept as floats in values_, indexed as in the bound controller; setters write them and Holds
 * tests them. `controller` can be assigned directly, so setters, Play and Step call Bind before
 * they use the state or values_.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"

namespace engine {

INKBLADE_COMPONENT(Animator)

namespace {
// Lives as long as the program because currentStateName returns a reference, which a local string
// would leave dangling.
const std::string kNoState;
// Time sums of many small steps land a hair short of exact frame and exit times; this much is forgiven.
constexpr double kSlack = 1e-6;

// Clamped, so that no speed or stall in the data can overflow the frame count (NaN counts as 0).
long long FramePosition(double time, float fps) {
  constexpr double kMaxPosition = double(1ll << 52);
  // The slack is added in frames: a product of 2.9999998 becomes 3.0000008 and floors to 3, where
  // the bare value would still show frame 2.
  double position = std::floor(time * fps + kSlack);
  return position >= 0 ? static_cast<long long>(std::min(position, kMaxPosition)) : 0;
}

const char* TypeName(AnimatorController::ParameterType type) {
  switch (type) {
    case AnimatorController::ParameterType::Float:
      return "float";
    case AnimatorController::ParameterType::Int:
      return "int";
    case AnimatorController::ParameterType::Bool:
      return "bool";
    case AnimatorController::ParameterType::Trigger:
      return "trigger";
  }
  return "?";
}
}  // namespace

// Handing in the controller that is already bound restarts nothing: Bind sees the same pointer and
// keeps state and parameters.
void Animator::SetController(const AnimatorController* newController) {
  controller = newController;
  Bind();
}

// Takes up `controller` when it changed: defaults, then the default state. Returns false without one.
bool Animator::Bind() {
  if (controller == bound_) return bound_ != nullptr;
  // Must be set before Enter, whose ShowFrame reads the states through bound_.
  bound_ = controller;
  values_.clear();
  state_ = -1;
  if (!bound_) return false;
  for (const auto& p : bound_->parameters) values_.push_back(p.defaultValue);
  Enter(bound_->defaultState);
  return true;
}

void Animator::Warn(const std::string& what, const std::string& message) const {
  std::string owner = object() ? gameObject().name : std::string("(no object)");
  // `what` is the key that makes a warning appear once. The controller keeps the keys if there is
  // one, otherwise this animator does; insert().second is true only for a new key.
  bool first = controller ? controller->FirstWarning(what) : warnedHere_.insert(what).second;
  if (first) Log::Warning("Animator on '" + owner + "': " + message);
}

// Searches `controller`, not bound_, so the index fits a controller that was assigned but not yet
// bound. Setters must call Bind between this and the write, or the index would be applied to the
// previous controller's values.
int Animator::Parameter(const std::string& name, Type type, const char* use) const {
  if (!controller) {
    Warn(name, "no controller, so no parameter '" + name + "'");
    return -1;
  }
  int p = controller->FindParameter(name);
  if (p < 0) {
    Warn(name, "controller '" + controller->name + "' has no parameter '" + name + "'");
    return -1;
  }
  Type actual = controller->parameters[static_cast<size_t>(p)].type;
  if (actual != type) {
    Warn(name, "parameter '" + name + "' of controller '" + controller->name + "' is a " + TypeName(actual) +
                   ", not a " + TypeName(type) + " (" + use + ")");
    return -1;
  }
  return p;
}

// The getters are const and cannot bind. Until Bind has run for a newly assigned controller,
// values_ belongs to the old one, so this returns the new controller's default, the same value
// Bind will store.
float Animator::Value(int parameter) const {
  if (bound_ == controller && static_cast<size_t>(parameter) < values_.size())
    return values_[static_cast<size_t>(parameter)];
  return controller->parameters[static_cast<size_t>(parameter)].defaultValue;
}

int Animator::ParameterId(const std::string& name, Type type) const {
  return Parameter(name, type, "ParameterId");
}

void Animator::SetBool(int id, bool value) {
  SetFloat(id, value ? 1.0f : 0.0f);
}

void Animator::SetFloat(int id, float value) {
  // An id of -1 is ignored without a warning, since ParameterId gave one. The range is tested
  // after Bind, which may have replaced values_ with a shorter list. The parameter's type is not
  // checked here.
  if (id >= 0 && Bind() && static_cast<size_t>(id) < values_.size()) values_[static_cast<size_t>(id)] = value;
}

void Animator::SetBool(const std::string& name, bool value) {
  int p = Parameter(name, Type::Bool, "SetBool");
  if (p >= 0 && Bind()) values_[static_cast<size_t>(p)] = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(const std::string& name, float value) {
  int p = Parameter(name, Type::Float, "SetFloat");
  if (p >= 0 && Bind()) values_[static_cast<size_t>(p)] = value;
}

void Animator::SetInteger(const std::string& name, int value) {
  int p = Parameter(name, Type::Int, "SetInteger");
  // A float holds whole numbers exactly up to 16777216 in size. ReadCondition converts int
  // thresholds the same way, so both sides of a comparison are rounded alike.
  if (p >= 0 && Bind()) values_[static_cast<size_t>(p)] = static_cast<float>(value);
}

void Animator::SetTrigger(const std::string& name) {
  int p = Parameter(name, Type::Trigger, "SetTrigger");
  if (p >= 0 && Bind()) values_[static_cast<size_t>(p)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  int p = Parameter(name, Type::Trigger, "ResetTrigger");
  if (p >= 0 && Bind()) values_[static_cast<size_t>(p)] = 0;
}

bool Animator::GetBool(const std::string& name) const {
  int p = Parameter(name, Type::Bool, "GetBool");
  return p >= 0 && Value(p) != 0;
}

float Animator::GetFloat(const std::string& name) const {
  int p = Parameter(name, Type::Float, "GetFloat");
  return p >= 0 ? Value(p) : 0;
}

int Animator::GetInteger(const std::string& name) const {
  int p = Parameter(name, Type::Int, "GetInteger");
  return p >= 0 ? static_cast<int>(Value(p)) : 0;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller && controller->FindParameter(name) >= 0;
}

const std::string& Animator::currentStateName() const {
  return bound_ && state_ >= 0 ? bound_->states[static_cast<size_t>(state_)].name : kNoState;
}

float Animator::normalizedTime() const {
  if (!bound_ || state_ < 0) return 0;
  // time_ is not capped for a state that does not loop, so this passes 1 there too and exit times
  // above 1 can still be reached.
  return static_cast<float>(time_ / bound_->states[static_cast<size_t>(state_)].Length());
}

int Animator::currentFrame() const {
  if (!bound_ || state_ < 0) return 0;
  const auto& s = bound_->states[static_cast<size_t>(state_)];
  long long n = s.frameCount();
  long long position = FramePosition(time_, s.fps);
  // With 4 frames, position 6 shows frame 2 when looping and holds frame 3 when not.
  return static_cast<int>(s.loop ? position % n : std::min(position, n - 1));
}

void Animator::Play(const std::string& stateName) {
  if (!Bind()) return Warn(stateName, "no controller, so no state '" + stateName + "' to play");
  int s = bound_->FindState(stateName);
  // The "state " prefix keeps this key apart from a parameter of the same name, whose warning
  // would otherwise silence this one.
  if (s < 0)
    return Warn("state " + stateName, "controller '" + bound_->name + "' has no state '" + stateName + "'");
  Enter(s);
}

void Animator::Awake() {
  Bind();
}

void Animator::Update() {
  Step(Time::deltaTime() * speed);
}

void Animator::Step(float seconds) {
  if (!Bind() || state_ < 0 || seconds <= 0) return;
  // Tested against the time reached by the previous step. The speed below is read afterwards
  // because a transition may have changed state_; the new state then receives this whole step.
  TryTransitions();
  Advance(seconds * bound_->states[static_cast<size_t>(state_)].speed);
  ShowFrame();
  if (!renderer_ && !rendererWarned_ && !bound_->states[static_cast<size_t>(state_)].frames.empty()) {
    rendererWarned_ = true;
    Warn("(renderer)", "no SpriteRenderer on the object to show the frames on");
  }
}

// Entering the current state again restarts it. fired_ becomes -1, one before position 0, so the
// next Advance fires the events of frame 0 even if the state's speed is 0.
void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
  fired_ = -1;
  ++entries_;
  ShowFrame();
}

// The conditions are joined by "and". An empty list holds, which lets a transition depend on its
// exit time alone.
bool Animator::Holds(const AnimatorController::Transition& t) const {
  using Mode = AnimatorController::Mode;
  for (const auto& c : t.conditions) {
    float v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case Mode::If:
        ok = v != 0;
        break;
      case Mode::IfNot:
        ok = v == 0;
        break;
      case Mode::Greater:
        ok = v > c.threshold;
        break;
      case Mode::Less:
        ok = v < c.threshold;
        break;
      case Mode::Equals:
        ok = v == c.threshold;
        break;
      case Mode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::TryTransitions() {
  for (int index : bound_->TransitionsFrom(state_)) {
    const auto& t = bound_->transitions[static_cast<size_t>(index)];
    // Without this, a transition from Any whose condition stays true would restart its own target
    // on each step.
    if (t.from == AnimatorController::kAny && t.to == state_ && !t.canTransitionToSelf) continue;
    if (t.hasExitTime && normalizedTime() + kSlack < t.exitTime) continue;
    if (!Holds(t)) continue;
    // Triggers are used up only once the transition is certain to be taken, and only those it
    // tests; a candidate that failed above leaves them set for others.
    for (const auto& c : t.conditions)
      if (bound_->parameters[static_cast<size_t>(c.parameter)].type == Type::Trigger)
        values_[static_cast<size_t>(c.parameter)] = 0;
    Enter(t.to);
    return;
  }
}

// Fires the events of every frame reached since the last step, once per pass, skipped frames included.
// Frame position k * frameCount is both the end of pass k and the start of pass k + 1.
void Animator::Advance(float seconds) {
  const auto& s = bound_->states[static_cast<size_t>(state_)];
  time_ += seconds;
  long long n = s.frameCount();
  long long position = FramePosition(time_, s.fps);
  // Without a loop the walk ends at position n, one past the last frame, which is where "end"
  // events fire.
  long long target = s.loop ? position : std::min(position, n);
  constexpr long long kMaxPasses = 4;  // a long stall replays at most a few passes of events
  // With 4 frames, fired_ at 3 and target at 103, the gap of 100 exceeds 16, so fired_ moves to 87
  // and positions 88 to 103 still fire.
  if (target - fired_ > kMaxPasses * n) fired_ = target - kMaxPasses * n;
  if (s.events.empty()) {
    fired_ = std::max(fired_, target);
    return;
  }
  for (long long at = fired_ + 1; at <= target; ++at) {
    // Recorded before the events run: an operation that enters a state resets fired_ to -1, and a
    // later write would spoil that. It also keeps this position from firing again after an event
    // disables the animator.
    fired_ = at;
    long long frame = at % n;
    // At position 4 of a 4-frame state, the events stored at frame 4 ("end") fire first; a looping
    // state then fires those of frame 0 as well.
    if (at > 0 && frame == 0 && !FireEvents(s, static_cast<int>(n))) return;
    if ((s.loop || at < n) && !FireEvents(s, static_cast<int>(frame))) return;
  }
}

// Returns false when an event's operation changed the state or switched the animator off.
bool Animator::FireEvents(const AnimatorController::State& state, int frame) {
  // Comparing state_ would miss an operation that replays the same state, so entries are counted.
  // bound_ is compared too, because binding a null controller changes it without an Enter.
  unsigned long entry = entries_;
  const AnimatorController* running = bound_;
  for (const auto& event : state.events) {
    if (event.frame != frame) continue;
    gameObject().SendMessage(event.operation, event.arg);
    if (entries_ != entry || bound_ != running || !isActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::ShowFrame() {
  if (!bound_ || state_ < 0 || !object()) return;
  const auto& s = bound_->states[static_cast<size_t>(state_)];
  // A state without frames leaves the renderer's last sprite in place.
  if (s.frames.empty()) return;
  // Looked up on first need and again while none is found, so a SpriteRenderer added later is
  // picked up.
  if (!renderer_) renderer_ = gameObject().GetComponent<SpriteRenderer>();
  if (SpriteRenderer* r = renderer_.get()) r->sprite = s.frames[static_cast<size_t>(currentFrame())];
}

}  // namespace engine
