/*
 * Drives the lifecycle of scene objects and components: enabling, Start, the update passes, timed
 * work and deferred destruction. Destroy marks and queues; FlushDestroyed later runs the callbacks
 * and detaches what was queued. Enabled, awake components enter the update lists and remember
 * their slot, so leaving is a matter of nulling one entry, and Compact closes the gaps after a
 * pass. Sequences and delayed calls carry their owner's epoch number, so raising that number stops
 * them without a search.
 */
#include "engine/object/World.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

World& World::Get() {
  static World world;
  return world;
}

World::World()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

// The scenes go first: their components still reach the lists below while they are destroyed.
World::~World() {
  active_->Clear();
  persistent_->Clear();
}

// The old scene is emptied and flushed while it is still the active one, because the flush works
// through active_ and the objects' scene pointers. The new scene must not be null, as later
// flushes dereference it.
void World::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
  active_->Clear();
  FlushDestroyed();
  active_ = std::move(scene);
}

void World::Reset() {
  active_->Clear();
  persistent_->Clear();
  FlushDestroyed();
  // Sweeping comes before the clear because the list holds bare coroutine handles: dropping an
  // entry does not free its frame.
  SweepSequences();
  sequences_.clear();
  delayedCalls_.clear();
  delayedDestroys_.clear();
  updates_.clear();
  lateUpdates_.clear();
  starts_.clear();
  active_ = std::make_unique<Scene>("Untitled", -1);
}

void World::DontDestroyOnLoad(SceneObject& object) {
  // The whole tree moves, since a child cannot change scene apart from its root.
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  Scene* from = root->scene();
  if (!from || from == persistent_.get()) return;
  from->MoveSubtree(*root, *persistent_);
}

// --- destruction ------------------------------------------------------------------------------

void World::Destroy(SceneObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay > 0) {
    // Holds only a weak reference, so an object that dies before the delay ends is simply
    // forgotten.
    delayedDestroys_.push_back({object.weak_from_this(), Time::time() + delay});
    return;
  }
  std::vector<SceneObject*> subtree;
  object.CollectSubtree(subtree);
  // The whole subtree is marked at once but only its top is queued, so a later Destroy on a child
  // returns early instead of queuing it again.
  for (auto* o : subtree) o->destroyed_ = true;
  destroyQueue_.push_back(object.shared_from_this());
}

void World::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  if (component.object_) {
    // The search finds the owning pointer, which keeps the component alive in the queue until the
    // flush.
    for (auto& c : component.object_->components_)
      if (c.get() == &component) componentDestroyQueue_.push_back(c);
  }
}

void World::DestroyNow(SceneObject& root) {
  // Keeps the root alive to the end of this method, whatever lets go of it below.
  auto keep = root.shared_from_this();
  root.RefreshActive(false);
  std::vector<SceneObject*> subtree;
  root.CollectSubtree(subtree);
  for (auto* o : subtree)
    for (auto& c : std::vector(o->components_)) {
      // The loop walks a copy of the component list, so an OnDestroy that changes the object's
      // components does not upset it. Components that were never awakened get no OnDestroy.
      c->destroyed_ = true;
      StopSequences(*c);
      StopDelayedCalls(*c);
      if (c->awakened_) {
        c->awakened_ = false;  // OnDestroy runs once
        c->OnDestroy();
      }
    }
  // Detaching waits until the callbacks are done, so OnDestroy can still reach the parent and the
  // scene.
  if (root.parent_) std::erase(root.parent_->children_, &root);
  root.parent_ = nullptr;
  for (auto* o : subtree)
    if (o->scene_) o->scene_->Unregister(o);
}

void World::FlushDestroyed() {
  double now = Time::time();
  for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
    if (delayedDestroys_[i].due > now + 1e-6) continue;
    if (auto o = delayedDestroys_[i].object.lock()) Destroy(*o);
    // Emptying the reference makes the entry count as expired, so the erase below drops it
    // together with entries whose object died earlier.
    delayedDestroys_[i].object.reset();
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.object.expired(); });

  // Destruction may mark more objects; go on until none is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Takes the batch out first; whatever the callbacks mark lands in the emptied queue and is
    // handled in the next round.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& c : components) {
      if (c->onEnableDelivered_) OnComponentDisabled(*c);
      StopSequences(*c);
      StopDelayedCalls(*c);
      if (c->awakened_) {
        c->awakened_ = false;
        c->OnDestroy();
      }
      // The batch still holds a reference, so this erase does not free the component while it is
      // in use.
      if (c->object_) std::erase(c->object_->components_, c);
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& o : objects) DestroyNow(*o);
  }
  active_->DropUnregistered();
  persistent_->DropUnregistered();
  SweepSequences();
}

// --- lists ------------------------------------------------------------------------------------

void World::AddToFrameLists(Component& c) {
  const ComponentType* t = c.type_;
  if (t && t->hasUpdate && c.updateSlot_ < 0) {
    c.updateSlot_ = int(updates_.size());
    updates_.push_back(&c);
  }
  if (t && t->hasLateUpdate && c.lateUpdateSlot_ < 0) {
    c.lateUpdateSlot_ = int(lateUpdates_.size());
    lateUpdates_.push_back(&c);
  }
}

void World::RemoveFromFrameLists(Component& c) {
  // Nulled rather than erased, so a pass in progress keeps its indices and the other components
  // keep their slots.
  if (c.updateSlot_ >= 0) updates_[c.updateSlot_] = nullptr;
  if (c.lateUpdateSlot_ >= 0) lateUpdates_[c.lateUpdateSlot_] = nullptr;
  c.updateSlot_ = c.lateUpdateSlot_ = -1;
}

// A component disabled before its Start ran is queued again here when it is enabled once more.
void World::OnComponentEnabled(Component& c) {
  c.onEnableDelivered_ = true;
  if (!c.asleep_) AddToFrameLists(c);
  if (!c.started_) starts_.push_back(c.weak_from_this());
  c.OnEnable();
}

void World::OnComponentDisabled(Component& c) {
  c.onEnableDelivered_ = false;
  RemoveFromFrameLists(c);
  StopSequences(c);
  StopDelayedCalls(c);
  c.OnDisable();
}

void World::SetAsleep(Component& c, bool asleep) {
  if (c.asleep_ == asleep) return;
  c.asleep_ = asleep;
  // A component woken while disabled joins no list here; OnComponentEnabled adds it later, since
  // asleep_ is false by then.
  if (asleep)
    RemoveFromFrameLists(c);
  else if (c.onEnableDelivered_)
    AddToFrameLists(c);
}

// Closes gaps in order and rewrites the slots: [A, null, B] becomes [A, B], with B's slot going
// from 2 to 1.
void World::Compact(std::vector<Component*>& list, bool late) {
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    (late ? list[i]->lateUpdateSlot_ : list[i]->updateSlot_) = int(out);
    list[out++] = list[i];
  }
  list.resize(out);
}

void World::RunStarts() {
  // Repeats until the list stays empty, so components enabled by a Start get their own Start in
  // the same call.
  while (!starts_.empty()) {
    auto batch = std::move(starts_);
    starts_.clear();
    for (const auto& weak : batch) {
      auto c = weak.lock();
      // Enabling, disabling and enabling again leaves two entries; started_ makes the second one
      // do nothing.
      if (!c || c->started_ || !c->onEnableDelivered_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RunUpdates() {
  // The count is fixed up front, so components added during the pass wait for the next one.
  size_t count = updates_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updates_[i];
    if (c && c->started_) c->Update();
  }
  Compact(updates_, false);
}

void World::RunLateUpdates() {
  size_t count = lateUpdates_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = lateUpdates_[i];
    if (c && c->started_) c->LateUpdate();
  }
  Compact(lateUpdates_, true);
}

// --- timed sequences --------------------------------------------------------------------------

CoroutineHandle World::StartSequence(Component& owner, Task task) {
  if (!task.Valid()) return {};
  Task::Handle h = task.Release();
  unsigned long id = nextSequenceId_++;
  // Listed before the first step, with the current epoch, so a step that stops its owner's
  // sequences also stops this one.
  sequences_.push_back({id, &owner, owner.weak_from_this(), h, owner.sequenceEpoch_});
  Task::Step(h);  // runs to its first wait now
  if (h.done()) {
    // Found again by id, because the step may have started other sequences and moved the entries.
    for (auto& s : sequences_)
      if (s.id == id) s.aborted = true;
    if (!resuming_) SweepSequences();
    return {};
  }
  return {id};
}

void World::StopSequence(CoroutineHandle handle) {
  for (auto& s : sequences_)
    if (s.id == handle.id) s.aborted = true;
}

void World::StopSequences(Component& owner) {
  // A sequence started at epoch 2 stops counting as running once this makes it 3; one started
  // afterwards stores 3 and runs.
  ++owner.sequenceEpoch_;
}

bool World::Running(const Sequence& s) {
  // The expiry test must come before the epoch test, which reads through the raw owner pointer.
  return !s.aborted && !s.alive.expired() && s.owner->sequenceEpoch_ == s.epoch;
}

bool World::Pending(const DelayedCall& d) {
  return !d.cancelled && !d.alive.expired() && d.owner->delayedCallEpoch_ == d.epoch;
}

size_t World::RunningSequenceCount() const {
  return std::count_if(sequences_.begin(), sequences_.end(), Running);
}

void World::SweepSequences() {
  if (resuming_) return;
  // A sequence may stop itself while it runs; frames are freed only here, outside any resume.
  std::vector<Task::Handle> dead;
  std::erase_if(sequences_, [&](const Sequence& s) {
    bool gone = !Running(s) || s.handle.done();
    if (gone) dead.push_back(s.handle);
    return gone;
  });
  // Destroying a frame runs the destructors of its locals, so it waits until the list is
  // consistent again.
  for (auto h : dead) h.destroy();
}

void World::AddDelayedCall(Component& owner, std::string operation, float delay, float rate, bool repeating) {
  if (!owner.object_ || !owner.object_->activeInHierarchy() || owner.destroyed_) return;
  if (!owner.type_ || !owner.type_->FindOperation(operation)) {
    Log::Warning("Invoke: " + (owner.type_ ? owner.type_->name : std::string("component")) +
                 " has no operation '" + operation + "'");
    return;
  }
  owner.hadTimedWork_ = true;
  // A negative delay counts as zero, and the rate has a floor of 0.0001 seconds.
  delayedCalls_.push_back({&owner, owner.weak_from_this(), std::move(operation),
                           Time::time() + std::max(0.f, delay), std::max(rate, 0.0001f), repeating,
                           owner.delayedCallEpoch_});
}

void World::StopDelayedCalls(Component& owner, std::string_view operation) {
  // No name means every delayed call of the owner, cancelled by epoch; a name needs the search
  // below.
  if (operation.empty()) {
    ++owner.delayedCallEpoch_;
    return;
  }
  if (!owner.hadTimedWork_) return;
  for (auto& d : delayedCalls_)
    if (d.owner == &owner && d.operation == operation) d.cancelled = true;
}

bool World::HasDelayedCall(const Component& owner, std::string_view operation) const {
  for (const auto& d : delayedCalls_)
    if (d.owner == &owner && Pending(d) && (operation.empty() || d.operation == operation)) return true;
  return false;
}

void World::ResumeSequences() {
  // While this is set, SweepSequences does nothing, so entries keep their index and no frame is
  // freed under a running sequence.
  resuming_ = true;
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    // Index access: a resumed sequence may start others, which grows the list.
    if (!Running(sequences_[i])) continue;
    Task::Handle h = sequences_[i].handle;
    if (!Task::Step(h)) sequences_[i].aborted = true;
  }
  // Counted after the sequences ran, so calls they added are considered now, while calls added by
  // the operations below wait for the next pass.
  count = delayedCalls_.size();
  double now = Time::time();
  for (size_t i = 0; i < count; ++i) {
    if (!Pending(delayedCalls_[i])) {
      delayedCalls_[i].cancelled = true;
      continue;
    }
    if (delayedCalls_[i].due > now + 1e-5) continue;
    Component* owner = delayedCalls_[i].owner;
    // Copied because the operation may add delayed calls and reallocate the list.
    std::string op = delayedCalls_[i].operation;
    // The entry is updated before the call. Repeats advance from the due time, not from now: due
    // 1.0 with rate 0.5, run at 1.2, is next due at 1.5. A late call runs once per pass, however
    // many periods have gone by.
    if (delayedCalls_[i].repeating)
      delayedCalls_[i].due += delayedCalls_[i].rate;
    else
      delayedCalls_[i].cancelled = true;
    owner->CallOperation(op);
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.cancelled; });
  resuming_ = false;
  SweepSequences();
}

}  // namespace engine
