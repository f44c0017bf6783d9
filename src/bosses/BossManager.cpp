/*
 * Registers Play as an operation for bosses of any kind.
 */
#include "bosses/BossManager.h"

void BossManager::Declare(engine::TypeBuilder<BossManager>& t) {
  t.Op("Play", &BossManager::Play);
}

INKBLADE_COMPONENT(BossManager)
