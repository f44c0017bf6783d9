#pragma once
// A designer-made panel filled with a native ad: its icon, headline and text. The panel shows its
// "loading" part until the ad arrives, then its "loaded" part; a failed load is logged and the panel
// stays as it was.
#include <string>

#include "ads/IAdSdkListener.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class NativeAdHandler : public engine::Component, public IAdSdkListener {
 public:
  std::string NativeAdUnitId;  ///< from the data (the house network needs none)
  engine::Ref<engine::UiImage> AdIconTexture;
  engine::Ref<engine::UiText> AdHeadline, AdDescription;
  engine::ObjectRef AdLoaded, AdLoading;
  bool nativeAdLoaded = false;

  void Start() override;
  void OnSdkInitialised(bool ok, const std::string& message) override;
  void OnNativeLoaded(const NativeAdContent& ad) override;
  void OnNativeFailedToLoad(const std::string& message) override;
  static void Declare(engine::TypeBuilder<NativeAdHandler>& t);
};
