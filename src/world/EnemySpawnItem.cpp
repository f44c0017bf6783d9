/*
 * Creates an enemy's drops and checks the data behind them. SpawnItem makes the chance rolls, then
 * the forced drops, and plays one sound; PickOne chooses from a list and Drop creates the pickup
 * and tosses it. DataProblem looks through the same two lists for entries that Drop could create
 * but not toss.
 */
#include "world/EnemySpawnItem.h"

#include "core/SoundManager.h"
#include "engine/base/Random.h"
#include "engine/object/Object.h"
#include "world/ItemType.h"

using namespace engine;

namespace {
// Range must exclude its upper bound here: three entries give index 0 to 2. An empty list gives
// null, and the entry pointed to may itself be null.
const EnemySpawnItem::Template* PickOne(const std::vector<EnemySpawnItem::Template>& list) {
  return list.empty() ? nullptr : &list[size_t(Random::Range(0, int(list.size())))];
}
// Looks at the root's components alone, as Drop does with GetComponent; an ItemType on a child
// does not count.
bool HasItemType(const ObjectTemplate& t) {
  for (const auto& c : t.root.components)
    if (c.type == &TypeRegistry::Of<ItemType>()) return true;
  return false;
}
// The first entry of `list` that is no pickup, as "field: 'path' has no ItemType"; empty when all are.
std::string NotAPickup(const char* field, const std::vector<EnemySpawnItem::Template>& list) {
  for (EnemySpawnItem::Template t : list)
    if (t && !HasItemType(*t))
      return std::string("EnemySpawnItem.") + field + ": '" + t->path + "' is no pickup (it has no ItemType)";
  return {};
}
}  // namespace

void EnemySpawnItem::Declare(TypeBuilder<EnemySpawnItem>& t) {
  t.Field("useSpawn", &EnemySpawnItem::useSpawn);
  t.Field("spawnNumber", &EnemySpawnItem::spawnNumber).Min(0);
  t.Field("chanceSpawn", &EnemySpawnItem::chanceSpawn).Min(0).Max(1);
  t.Field("randomChanceItem", &EnemySpawnItem::randomChanceItem);
  t.Field("useForceSpawnItem", &EnemySpawnItem::useForceSpawnItem);
  t.Field("forceSpawnRandomItem", &EnemySpawnItem::forceSpawnRandomItem);
  t.Field("forceSpawnObj", &EnemySpawnItem::forceSpawnObj);
  t.Field("sound", &EnemySpawnItem::sound);
  t.Field("localOffset", &EnemySpawnItem::localOffset);
  t.Field("spawnForce", &EnemySpawnItem::spawnForce);
}

// Reports one problem at a time, randomChanceItem first. forceSpawnObj is left out because it may
// be any object.
std::string EnemySpawnItem::DataProblem() const {
  std::string problem = NotAPickup("randomChanceItem", randomChanceItem);
  return problem.empty() ? NotAPickup("forceSpawnRandomItem", forceSpawnRandomItem) : problem;
}

void EnemySpawnItem::SpawnItem() {
  const Vec3 owner = gameObject().position();
  const Vec3 at{owner.x + localOffset.x, owner.y + localOffset.y, 0};
  // Rolls are independent: spawnNumber 4 with chanceSpawn 0.5 gives two drops on average, and
  // anything from none to four. A chance of 0 never drops, since the comparison is strict.
  if (useSpawn)
    for (int roll = 0; roll < spawnNumber; ++roll)
      if (!randomChanceItem.empty() && chanceSpawn > Random::Range(0.f, 1.f))
        if (const Template* item = PickOne(randomChanceItem)) Drop(*item, at);
  // The sound is skipped only when both kinds of drop are off; rolls that all fail still play it.
  if (!useSpawn && !useForceSpawnItem) return;
  if (useForceSpawnItem) {
    if (forceSpawnObj) Instantiate(*forceSpawnObj, at);
    if (const Template* item = PickOne(forceSpawnRandomItem)) Drop(*item, at);
  }
  SoundManager::PlaySfx(sound);
}

// Init has to follow Instantiate at once, before the item's Start chooses between lying still and
// being tossed. The default spawnForce {0, 3} sends it straight up, because x only bounds a random
// sideways speed.
void EnemySpawnItem::Drop(Template item, Vec3 at) const {
  if (!item) return;  // an empty entry of a list
  SceneObject* drop = Instantiate(*item, at);
  if (!drop) return;
  if (auto* pickup = drop->GetComponent<ItemType>()) pickup->Init(true, spawnForce);
}

INKBLADE_COMPONENT(EnemySpawnItem)
