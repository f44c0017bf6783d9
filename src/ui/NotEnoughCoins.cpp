/*
 * Switches the assigned Panel on and off through two operations registered by name; without a
 * Panel both do nothing.
 */
#include "ui/NotEnoughCoins.h"

using namespace engine;

void NotEnoughCoins::Declare(TypeBuilder<NotEnoughCoins>& t) {
  t.Field("Panel", &NotEnoughCoins::Panel);
  t.Op("ShowUp", &NotEnoughCoins::ShowUp);
  t.Op("Close", &NotEnoughCoins::Close);
}

void NotEnoughCoins::ShowUp() {
  if (Panel) Panel->SetActive(true);
}

void NotEnoughCoins::Close() {
  if (Panel) Panel->SetActive(false);
}

INKBLADE_COMPONENT(NotEnoughCoins)
