#pragma once
// What a native ad fills its panel with.
#include <string>

struct NativeAdContent {
  std::string iconSprite;  ///< sprite reference, "sheet:frame"
  std::string headline;
  std::string body;
};
