#pragma once
// Shop purchases: the coins and what they buy are saved in one commit, or the purchase is refused with
// the not-enough-coins panel and sound and nothing changes.
#include <initializer_list>

#include "core/GlobalValue.h"

namespace menu {

/// Takes `price` coins and stores `grants`; true when both are saved. Too few coins: the refusal is
/// shown (panel and sound). A store that refuses the write has logged why; nothing is saved then either.
bool Purchase(int price, std::initializer_list<GlobalValue::Grant> grants);
/// The not-enough-coins panel (when the scene has one) and sound.
void RefusePurchase();
/// `stock` + `amount`, or false when the sum would pass the int range (a stock of unlimited darts).
bool AddWithin(int stock, int amount, int& sum);

}  // namespace menu
