#pragma once
// The power-ups that hand the player a skill (triple darts, a speed boost, god mode) before the player
// has those skills. Until the player declares the operation, the call goes out as a named message to the
// player's object, so a published operation answers; once it is declared it is called directly. The
// player type is a template parameter so the missing operations are not an error.
#include <string_view>

#include "engine/object/OpArg.h"
#include "engine/object/SceneObject.h"

namespace player_skills {

template <class P>
void Send(P& player, std::string_view operation, const engine::OpArg& arg = {}) {
  player.gameObject().SendMessage(operation, arg);
}

template <class P>
void SetTripleDarts(P& player) {
  if constexpr (requires { player.SetTripleDarts(); })
    player.SetTripleDarts();
  else
    Send(player, "SetTripleDarts");
}

/// Runs `multiplier` times faster for `seconds`, with the after-image trail when `allowEffect`. By name
/// only the multiplier travels (an operation takes one argument).
template <class P>
void SpeedBoost(P& player, float multiplier, float seconds, bool allowEffect) {
  if constexpr (requires { player.SpeedBoost(multiplier, seconds, allowEffect); })
    player.SpeedBoost(multiplier, seconds, allowEffect);
  else
    Send(player, "SpeedBoost", multiplier);
}

template <class P>
void InitGodmode(P& player) {
  if constexpr (requires { player.InitGodmode(); })
    player.InitGodmode();
  else
    Send(player, "InitGodmode");
}

}  // namespace player_skills
