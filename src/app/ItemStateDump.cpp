// What a run tells about the collectibles: the items still lying in the level, the scrolls found in it
// and the coin magnet. A replay's checks fingerprint the coins and the magnet, so a pickup that drifts is
// caught where it happens.
#include <nlohmann/json.hpp>

#include "core/GlobalValue.h"
#include "engine/app/StateDump.h"
#include "engine/app/StateHash.h"
#include "engine/object/Object.h"
#include "world/ItemType.h"
#include "world/Magnet.h"
#include "world/ScrollItem.h"

namespace {
nlohmann::json ItemState() {
  int coins = 0, other = 0, scrolls = 0;
  for (const ItemType* item : engine::FindObjectsOfType<ItemType>())
    ++(item->itemType == ItemType::Type::coin ? coins : other);
  for (const ScrollItem* scroll : engine::FindObjectsOfType<ScrollItem>())
    scrolls += scroll->isCollected ? 0 : 1;
  nlohmann::json found = nlohmann::json::array();
  for (int id = 1; id <= 3; ++id)
    if (GlobalValue::levelPlaying >= 0 && GlobalValue::IsScrollLevelAte(GlobalValue::levelPlaying, id))
      found.push_back(id);
  return {{"coinsLeft", coins},
          {"otherItemsLeft", other},
          {"scrollsLeft", scrolls},
          {"scrollsSaved", found},
          {"magnetWorking", Magnet::Instance && Magnet::Instance->isWorking}};
}

void HashItems(engine::StateHasher& h) {
  h << GlobalValue::SavedCoins() << bool(Magnet::Instance && Magnet::Instance->isWorking);
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("items", ItemState);
  engine::StateHash::AddProvider("items", HashItems);
  return true;
}();
}  // namespace
