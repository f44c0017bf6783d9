/*
 * Fills a native ad panel once, through a chain of callbacks. Start asks the controller's SDK to
 * initialise, success leads to a load request, and the loaded content goes into the icon and
 * texts. A failure at either step is logged and ends the chain without a retry.
 */
#include "ads/NativeAdHandler.h"

#include "ads/AdmobController.h"
#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"

using namespace engine;

void NativeAdHandler::Declare(TypeBuilder<NativeAdHandler>& t) {
  t.Field("NativeAdUnitId", &NativeAdHandler::NativeAdUnitId);
  t.Field("AdIconTexture", &NativeAdHandler::AdIconTexture);
  t.Field("AdHeadline", &NativeAdHandler::AdHeadline);
  t.Field("AdDescription", &NativeAdHandler::AdDescription);
  t.Field("AdLoaded", &NativeAdHandler::AdLoaded);
  t.Field("AdLoading", &NativeAdHandler::AdLoading);
}

void NativeAdHandler::Start() {
  // Native ads come from the banner network.
  if (!AdmobController::Instance) return;
  // OnSdkInitialised may run inside this call, as it does with the house ads.
  if (IAdNetworkSdk* sdk = AdmobController::Instance->Sdk()) sdk->Initialise(*this);
}

void NativeAdHandler::OnSdkInitialised(bool ok, const std::string& message) {
  if (!ok) {
    Log::Warning("Native ad failed to load: " + message);
    return;
  }
  // Looked up afresh, since the answer may come later, when the controller could be gone.
  if (!AdmobController::Instance) return;
  if (IAdNetworkSdk* sdk = AdmobController::Instance->Sdk()) sdk->LoadNative(*this);
}

void NativeAdHandler::OnNativeFailedToLoad(const std::string& message) {
  Log::Warning("Native ad failed to load: " + message);
}

void NativeAdHandler::OnNativeLoaded(const NativeAdContent& ad) {
  nativeAdLoaded = true;
  if (AdIconTexture) AdIconTexture->SetSpriteByName(ad.iconSprite);
  if (AdHeadline) AdHeadline->SetText(ad.headline);
  if (AdDescription) AdDescription->SetText(ad.body);
  if (!AdIconTexture) Log::Warning("error registering icon");
  if (!AdHeadline) Log::Warning("error registering headline");
  if (!AdDescription) Log::Warning("error registering description");
  // Swapped in after the content is set, so the panel never appears unfilled. A missing widget
  // only logs a warning.
  if (AdLoaded) AdLoaded->SetActive(true);
  if (AdLoading) AdLoading->SetActive(false);
}

INKBLADE_COMPONENT(NativeAdHandler)
