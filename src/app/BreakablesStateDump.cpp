// The breakables' part of the state dump: the blocks still standing and their bumps left, the treasure
// boxes broken, the crumbling ledges and bridge planks down now, the springs.
#include <nlohmann/json.hpp>

#include "engine/app/StateDump.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "world/Block.h"
#include "world/Bridge.h"
#include "world/BrokenTreasure.h"
#include "world/DestroyPlatform.h"
#include "world/Spring.h"

namespace {

// Two numbers in braces become a JSON array, so a block at x 3, y 1.5 is written as [3.0, 1.5].
// The z is dropped.
nlohmann::json Position(const engine::Component& c) {
  engine::Vec3 at = c.gameObject().position();
  return {at.x, at.y};
}

nlohmann::json Blocks() {
  // Made an array from the start: a default json value is null, and a level without blocks would
  // then show null where a reader expects an empty list.
  nlohmann::json out = nlohmann::json::array();
  for (const Block* block : engine::FindObjectsOfType<Block>())
    out.push_back({{"position", Position(*block)}, {"currentHitLeft", block->currentHitLeft}});
  return out;
}

// A box that has been worked is not filtered out here; isWorked tells it from an untouched one, so
// the length of the list is not the number broken.
nlohmann::json Boxes() {
  nlohmann::json out = nlohmann::json::array();
  for (const BrokenTreasure* box : engine::FindObjectsOfType<BrokenTreasure>())
    out.push_back({{"position", Position(*box)}, {"isWorked", box->isWorked}});
  return out;
}

// The two flags are written side by side and not folded into one state, so a check can test either
// alone.
nlohmann::json Ledges() {
  nlohmann::json out = nlohmann::json::array();
  for (const DestroyPlatform* ledge : engine::FindObjectsOfType<DestroyPlatform>())
    out.push_back(
        {{"position", Position(*ledge)}, {"isWorking", ledge->isWorking}, {"isGone", ledge->isGone()}});
  return out;
}

nlohmann::json Bridges() {
  nlohmann::json out = nlohmann::json::array();
  for (const Bridge* bridge : engine::FindObjectsOfType<Bridge>())
    out.push_back({{"position", Position(*bridge)},
                   {"isWorking", bridge->isWorking},
                   {"isFalling", bridge->isFalling()}});
  return out;
}

// Registration happens while this constant is initialised, at a point whose order against other
// files is not fixed, so it must not lean on their globals. The lists are built only when the
// provider is called.
[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("breakables", [] {
    return nlohmann::json{{"blocks", Blocks()},
                          {"treasureBoxes", Boxes()},
                          {"crumblingPlatforms", Ledges()},
                          {"bridges", Bridges()},
                          {"springs", engine::FindObjectsOfType<Spring>().size()}};
  });
  return true;
}();

}  // namespace
