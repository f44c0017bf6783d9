#pragma once
// What the house-ads panel is showing.

enum class HouseAdKind : int { None = 0, Interstitial = 1, Rewarded = 2 };
