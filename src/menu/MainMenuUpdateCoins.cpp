/*
 * Polls the saved coins on each frame and rewrites the label only when the number differs from the
 * last one written.
 */
#include "menu/MainMenuUpdateCoins.h"

#include <string>

#include "core/GlobalValue.h"

void MainMenuUpdateCoins::Declare(engine::TypeBuilder<MainMenuUpdateCoins>& t) {
  t.Field("coins", &MainMenuUpdateCoins::coins);
}

void MainMenuUpdateCoins::Update() {
  const int now = GlobalValue::SavedCoins();  // held in memory after the first read
  // Without a label nothing is recorded as shown, so one assigned later still gets its first text.
  if (!coins || (hasShown_ && now == shown_)) return;
  coins->SetText(std::to_string(now));
  shown_ = now;
  hasShown_ = true;
}

INKBLADE_COMPONENT(MainMenuUpdateCoins)
