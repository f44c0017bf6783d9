#pragma once
// Which ad network serves a kind of ad.

enum class AD_NETWORK : int {
  VideoNetwork = 0,  ///< the video network (VideoAdsNetwork)
  Admob = 1,         ///< the network with banners and native panels (AdmobController)
};
