#pragma once
// The live world: the active scene, the scene of objects kept across scene changes, and the machinery
// that runs components: first-frame and each-frame lists, timed sequences, delayed calls and destruction.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Scene.h"

namespace engine {

class World {
 public:
  static World& Get();

  Scene& active() { return *active_; }
  Scene& persistent() { return *persistent_; }
  /// Replaces the active scene; the old one's objects are destroyed first.
  void ReplaceActiveScene(std::unique_ptr<Scene> scene);
  /// Moves a root object (and its children) into the scene kept across changes.
  void DontDestroyOnLoad(SceneObject& object);
  /// Destroys everything, persistent objects included (tests, shutdown).
  void Reset();

  // --- destruction ----------------------------------------------------------------------------
  /// Marks the object (and its children) for destruction at the end of the frame, or after `delay`
  /// seconds of scaled time.
  void Destroy(SceneObject& object, float delay = 0);
  void Destroy(Component& component);
  /// Runs the end-of-frame destruction until no object is left marked.
  void FlushDestroyed();

  // --- frame steps ----------------------------------------------------------------------------
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  /// Resumes timed sequences and delayed calls that fell due.
  void ResumeSequences();

  // --- timed sequences ------------------------------------------------------------------------
  CoroutineHandle StartSequence(Component& owner, Task task);
  void StopSequence(CoroutineHandle handle);
  void StopSequences(Component& owner);
  void StopDelayedCalls(Component& owner, std::string_view operation = {});
  void AddDelayedCall(Component& owner, std::string operation, float delay, float rate, bool repeating);
  bool HasDelayedCall(const Component& owner, std::string_view operation) const;
  size_t RunningSequenceCount() const;

  // --- component lists (used by the lifecycle) ------------------------------------------------
  void OnComponentEnabled(Component& c);
  void OnComponentDisabled(Component& c);
  /// An asleep component stays enabled (its sequences, calls and contacts go on; a trigger pair of two
  /// asleep colliders sends no stays) but is left out of the each-frame and end-of-frame steps until woken. See ActivityGrid for who sleeps.
  void SetAsleep(Component& c, bool asleep);

 private:
  World();
  ~World();
  struct Sequence {
    unsigned long id;
    Component* owner;
    std::weak_ptr<Component> alive;
    Task::Handle handle;
    unsigned epoch;  // the owner's sequenceEpoch_ when it started
    bool aborted = false;
  };
  struct DelayedCall {
    Component* owner;
    std::weak_ptr<Component> alive;
    std::string operation;
    double due;
    float rate;
    bool repeating;
    unsigned epoch;  // the owner's delayedCallEpoch_ when it was added
    bool cancelled = false;
  };
  struct DelayedDestroy {
    std::weak_ptr<SceneObject> object;
    double due;
  };
  static bool Running(const Sequence& s);
  static bool Pending(const DelayedCall& d);
  void SweepSequences();
  void DestroyNow(SceneObject& root);
  void AddToFrameLists(Component& c);
  void RemoveFromFrameLists(Component& c);
  static void Compact(std::vector<Component*>& list, bool late);

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Component*> updates_, lateUpdates_;
  std::vector<std::weak_ptr<Component>> starts_;  // weak: a component may go before its first frame
  std::vector<Sequence> sequences_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::shared_ptr<SceneObject>> destroyQueue_;
  std::vector<std::shared_ptr<Component>> componentDestroyQueue_;
  unsigned long nextSequenceId_ = 1;
  bool resuming_ = false;
};

}  // namespace engine
