#pragma once
// How a shown rewarded video ended on the video network.

enum class WatchAdResult : int {
  Finished = 0,  ///< watched to the end: the reward is earned
  Failed = 1,    ///< the video could not play
  Skipped = 2,   ///< the player left before the end: no reward
};
