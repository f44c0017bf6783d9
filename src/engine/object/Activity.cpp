/*
 * Keeps sleepers in a map from column number to members, and puts whole columns to sleep or wakes
 * them as the awake range moves. File and Unfile change the map on enable and disable;
 * SetAwakeRegion and ClearAwakeRegion change the range and reach the objects through SetColumn and
 * Sleep. The map and the range live in the one Grid they share.
 */
#include "engine/object/Activity.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/object/SceneObject.h"
#include "engine/object/World.h"

namespace engine {
namespace {

struct Columns {
  std::unordered_map<int, std::vector<Ref<SleepsWhenFar>>> members;
  bool hasRegion = false;
  int lo = 0, hi = -1;  // awake columns while hasRegion
  bool Awake(int column) const { return !hasRegion || (column >= lo && column <= hi); }
};

Columns& Grid() {
  static Columns grid;
  return grid;
}

// floor keeps the columns equally wide below zero: x = -3 falls in column -1, where a plain cast
// would put it in 0 together with x = 3.
int ColumnOf(float x) {
  return static_cast<int>(std::floor(x / Activity::kColumnWidth));
}

void SetColumn(int column, bool awake) {
  auto it = Grid().members.find(column);
  if (it == Grid().members.end()) return;
  for (const auto& ref : it->second)
    if (SleepsWhenFar* s = ref.get()) s->Sleep(!awake);
}

// When the region goes from columns 0..5 to 2..7, SetAwakeRegion's first call touches 0 and 1 and
// its second 6 and 7; 2..5 are left alone.
void SetColumns(int lo, int hi, bool awake, int keepLo, int keepHi) {
  for (int c = lo; c <= hi; ++c)
    if (c < keepLo || c > keepHi) SetColumn(c, awake);
}

}  // namespace

void SleepsWhenFar::OnEnable() {
  if (!alwaysOn) Activity::File(*this);
}

void SleepsWhenFar::Start() {
  if (Activity::IsAsleep(*this)) Sleep(true);
}

// Tests `filed_`, not `alwaysOn`, so a sleeper whose flag was changed after enabling is still
// taken out of the map.
void SleepsWhenFar::OnDisable() {
  if (filed_) Activity::Unfile(*this);
}

void SleepsWhenFar::Sleep(bool asleep) {
  std::vector<SceneObject*> pending{&gameObject()};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    for (const auto& c : o->components())
      if (c.get() != this) World::Get().SetAsleep(*c, asleep);
    for (SceneObject* child : o->children()) pending.push_back(child);
  }
}

void Activity::File(SleepsWhenFar& s) {
  s.column_ = ColumnOf(s.gameObject().position().x);
  s.filed_ = true;
  Grid().members[s.column_].push_back(&s);
  // Once a region is set, SetAwakeRegion touches only columns that change sides, so a sleeper
  // enabled outside it must be put to sleep here.
  if (!Grid().Awake(s.column_)) s.Sleep(true);
}

void Activity::Unfile(SleepsWhenFar& s) {
  s.filed_ = false;
  auto it = Grid().members.find(s.column_);
  if (it != Grid().members.end()) {
    std::erase_if(it->second, [&](const Ref<SleepsWhenFar>& r) { return !r || r.get() == &s; });
    if (it->second.empty()) Grid().members.erase(it);
  }
  // Out of the map, no region change reaches it any more, so it must wake now.
  s.Sleep(false);
}

bool Activity::IsAsleep(const SleepsWhenFar& s) {
  return s.filed_ && !Grid().Awake(s.column_);
}

void Activity::SetAwakeRegion(Rect region) {
  Columns& g = Grid();
  int lo = ColumnOf(region.min.x), hi = ColumnOf(region.max.x);
  if (g.hasRegion && lo == g.lo && hi == g.hi) return;
  if (!g.hasRegion) {  // from all awake: every column outside the region sleeps, once
    g.hasRegion = true;
    g.lo = lo;
    g.hi = hi;
    for (const auto& [column, members] : g.members)
      if (!g.Awake(column)) SetColumn(column, false);
    return;
  }
  int oldLo = g.lo, oldHi = g.hi;
  g.lo = lo;
  g.hi = hi;
  SetColumns(oldLo, oldHi, false, lo, hi);  // left the region
  SetColumns(lo, hi, true, oldLo, oldHi);   // entered it
}

void Activity::ClearAwakeRegion() {
  Columns& g = Grid();
  if (!g.hasRegion) return;
  int lo = g.lo, hi = g.hi;
  g.hasRegion = false;
  for (const auto& [column, members] : g.members)
    if (column < lo || column > hi) SetColumn(column, true);
}

}  // namespace engine

INKBLADE_COMPONENT(engine::SleepsWhenFar)
