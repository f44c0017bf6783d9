/*
 * Keeps one in-memory copy of the play settings in step with the saved store and the engine's game
 * speed. Load and Save both pass their values through Mended before Apply, so the copy holds a
 * known touch mode and a speed in range.
 */
#include "core/PlaySettings.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/object/SaveStore.h"

using engine::SaveStore;

namespace {
constexpr const char* kTouchControls = "SettingTouchControls";
constexpr const char* kLedgeGrace = "AssistLedgeGrace";
constexpr const char* kJumpBuffer = "AssistJumpBuffer";
constexpr const char* kGameSpeed = "AssistGameSpeed";
constexpr const char* kInvulnerable = "AssistInvulnerable";

// Built on first use, so Current returns the defaults even before Load has run.
PlaySettings& Held() {
  static PlaySettings settings;
  return settings;
}

PlaySettings Mended(PlaySettings s) {
  // Compared as a number because the store can hold any int: a saved 7 becomes Auto.
  const int touch = static_cast<int>(s.touchControls);
  if (touch < 0 || touch > static_cast<int>(TouchControls::Never)) s.touchControls = TouchControls::Auto;
  // The negated test also catches NaN, which a plain `<` and the std::min below would let through;
  // 0.3 becomes 0.5.
  if (!(s.gameSpeed >= PlaySettings::kMinGameSpeed)) s.gameSpeed = PlaySettings::kMinGameSpeed;
  s.gameSpeed = std::min(s.gameSpeed, PlaySettings::kMaxGameSpeed);
  return s;
}

void Apply(const PlaySettings& s) {
  Held() = s;
  engine::Time::SetGameSpeed(s.gameSpeed);
}
}  // namespace

const PlaySettings& PlaySettings::Current() {
  return Held();
}

void PlaySettings::Load() {
  PlaySettings s;
  s.touchControls = static_cast<TouchControls>(SaveStore::GetInt(kTouchControls, 0));
  s.ledgeGrace = SaveStore::GetInt(kLedgeGrace, 0) == 1;
  s.jumpBuffer = SaveStore::GetInt(kJumpBuffer, 0) == 1;
  s.gameSpeed = SaveStore::GetFloat(kGameSpeed, 1);
  s.invulnerable = SaveStore::GetInt(kInvulnerable, 0) == 1;
  Apply(Mended(s));
}

void PlaySettings::Save(PlaySettings settings) {
  const PlaySettings s = Mended(settings);
  Apply(s);
  SaveStore::SetInt(kTouchControls, static_cast<int>(s.touchControls));
  SaveStore::SetInt(kLedgeGrace, s.ledgeGrace ? 1 : 0);
  SaveStore::SetInt(kJumpBuffer, s.jumpBuffer ? 1 : 0);
  SaveStore::SetFloat(kGameSpeed, s.gameSpeed);
  SaveStore::SetInt(kInvulnerable, s.invulnerable ? 1 : 0);
}
