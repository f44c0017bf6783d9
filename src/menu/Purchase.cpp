/*
 * Checks the price and the coins before GlobalValue::Buy saves anything, and shows the refusal.
 */
#include "menu/Purchase.h"

#include <climits>

#include "core/SoundManager.h"
#include "ui/NotEnoughCoins.h"

namespace menu {

bool Purchase(int price, std::initializer_list<GlobalValue::Grant> grants) {
  // A negative price would pass the coin test, so it is refused separately.
  if (price < 0 || GlobalValue::SavedCoins() < price) {
    RefusePurchase();
    return false;
  }
  return GlobalValue::Buy(price, grants);
}

void RefusePurchase() {
  if (NotEnoughCoins::Instance) NotEnoughCoins::Instance->ShowUp();
  if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundNotEnoughCoin);
}

bool AddWithin(int stock, int amount, int& sum) {
  // Added as long long because int overflow is undefined; on false `sum` is left untouched.
  const long long total = static_cast<long long>(stock) + amount;
  if (total > INT_MAX || total < INT_MIN) return false;
  sum = static_cast<int>(total);
  return true;
}

}  // namespace menu
