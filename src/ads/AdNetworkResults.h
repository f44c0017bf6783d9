#pragma once
// What each network's controller reports when a rewarded video it showed has ended: the network's own
// result events, heard by the ads front.
#include "ads/WatchAdResult.h"

/// The banner network's result: raised only when the reward was earned.
class IAdmobResultListener {
 public:
  virtual ~IAdmobResultListener() = default;
  virtual void AdmobController_AdResult(bool isWatched) = 0;
};

/// The video network's result, raised for every shown video.
class IVideoAdResultListener {
 public:
  virtual ~IVideoAdResultListener() = default;
  virtual void VideoAdsNetwork_AdResult(WatchAdResult result) = 0;
};
