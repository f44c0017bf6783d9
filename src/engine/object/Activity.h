#pragma once
// The activity rule for far objects.
//
// A frame's work follows what is near the player, not what the level holds. Each frame, before the
// each-frame steps, the frame loop hands the camera's view widened by kAwakeMargin to
// Activity::SetAwakeRegion. Objects that carry a SleepsWhenFar component (coins, hazards, checkpoints,
// idle enemies: things that wait for the player to come to them) are filed by their position when they
// are enabled into columns kColumnWidth units wide. The components of sleepers whose column lies outside
// the region sleep (World::SetAsleep): they stay enabled, keep their contacts, timed sequences and delayed
// calls, but get no each-frame or end-of-frame step, and two sleepers resting against each other hear no
// trigger stay each step (enters and exits still come), so they cost nothing per frame. A column that enters
// the region wakes in that same frame, before the each-frame steps, so nothing is seen asleep.
// Everything else keeps running wherever it is: moving platforms and whatever the level marks as always
// on (no SleepsWhenFar, or SleepsWhenFar.alwaysOn). A frame's cost is the columns that cross the region's
// edges and the sleepers in them. A sleeper stays in the column it was enabled in, so the rule is for
// things that stay put; without a region (no camera) everything is awake.
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

class SleepsWhenFar : public Component {
 public:
  /// Keeps the object running wherever it is (set in a level for one object of a sleeping type).
  bool alwaysOn = false;

  void OnEnable() override;
  /// Components added after this one was enabled, before the first frame, fall asleep with the rest.
  void Start() override;
  void OnDisable() override;
  static void Declare(TypeBuilder<SleepsWhenFar>& t) { t.Field("alwaysOn", &SleepsWhenFar::alwaysOn); }
  /// Puts the components of the object and its children to sleep, or wakes them (Activity calls this).
  void Sleep(bool asleep);

 private:
  friend class Activity;
  int column_ = 0;
  bool filed_ = false;
};

class Activity {
 public:
  static constexpr float kColumnWidth = 8;  ///< world units
  static constexpr float kAwakeMargin = 8;  ///< world units around the camera's view

  /// Wakes the columns that entered `region` (world units) and puts to sleep those that left it.
  static void SetAwakeRegion(Rect region);
  /// No region: everything wakes.
  static void ClearAwakeRegion();
  /// True while `sleeper`'s object sleeps.
  static bool IsAsleep(const SleepsWhenFar& sleeper);

 private:
  friend class SleepsWhenFar;
  static void File(SleepsWhenFar& s);
  static void Unfile(SleepsWhenFar& s);
};

}  // namespace engine
