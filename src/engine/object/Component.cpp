/*
 * Checks a component's own state and passes enabling, timed sequences and delayed calls on to
 * World. `enabled_` holds what was asked for, while `onEnableDelivered_` tells whether it took
 * effect; the two can differ while the object is inactive. CallOperation instead looks the name up
 * in the component's type and calls the operation directly.
 */
#include "engine/object/Component.h"

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/object/TypeRegistry.h"
#include "engine/object/World.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; World is not told.
  if (!object_ || !object_->scene() || !object_->activeInHierarchy()) return;
  if (enabled && !onEnableDelivered_)
    World::Get().OnComponentEnabled(*this);
  else if (!enabled && onEnableDelivered_)
    World::Get().OnComponentDisabled(*this);
}

bool Component::isActiveAndEnabled() const {
  return onEnableDelivered_;
}

CoroutineHandle Component::StartCoroutine(Task task) {
  // Allowed from Awake too: what counts is that the object is active.
  if (!object_ || !object_->activeInHierarchy() || destroyed_) return {};
  return World::Get().StartSequence(*this, std::move(task));
}

void Component::StopCoroutine(CoroutineHandle& handle) {
  World::Get().StopSequence(handle);
  handle = {};
}

void Component::StopAllCoroutines() {
  World::Get().StopSequences(*this);
}

// The name is copied because the caller's text may be gone when the delay ends. It is not checked
// against the type here.
void Component::Invoke(std::string_view operation, float delay) {
  World::Get().AddDelayedCall(*this, std::string(operation), delay, 0, false);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
  World::Get().AddDelayedCall(*this, std::string(operation), delay, rate, true);
}

void Component::CancelInvoke(std::string_view operation) {
  World::Get().StopDelayedCalls(*this, operation);
}

void Component::CancelInvoke() {
  World::Get().StopDelayedCalls(*this);
}

bool Component::IsInvoking(std::string_view operation) const {
  return World::Get().HasDelayedCall(*this, operation);
}

bool Component::CallOperation(std::string_view operation, const OpArg& arg) {
  if (!type_) return false;
  const OperationInfo* op = type_->FindOperation(operation);
  if (!op) return false;
  // The flag sits on the operation, not the component, so a wrong argument is logged once however
  // many components share the operation. The call still goes ahead: a true result means the
  // operation was found, not that the argument fitted.
  if (!op->Accepts(arg) && !op->reportedWrongArgument) {
    op->reportedWrongArgument = true;
    Log::Error("operation '" + op->name + "' of '" + type_->name + "' takes " + OpArgKindName(op->argument) +
               ", was given " + OpArgKindName(arg.index()) + " (it gets its default instead)");
  }
  op->call(*this, arg);
  return true;
}

}  // namespace engine
