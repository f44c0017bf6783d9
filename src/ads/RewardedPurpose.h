#pragma once
// What a rewarded video pays for; the ad says so while it plays.

enum class RewardedPurpose : int {
  Reward = 0,        ///< unnamed: the reward amount
  SecondChance = 1,  ///< the second-chance offer after a death
  FreeCoins = 2,     ///< the shop's free coins
  SkipLevel = 3,     ///< going on to the next level
};
