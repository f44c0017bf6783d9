#include "core/GameMode.h"

#include <cstdio>

#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Time.h"

using namespace engine;

void GameMode::Declare(TypeBuilder<GameMode>& t) {
  t.Field("showInfor", &GameMode::showInfor);
  t.Field("setFPS", &GameMode::setFPS);
  t.Field("setScreenResolution", &GameMode::setScreenResolution);
  t.Field("screenResolution", &GameMode::screenResolution);
  t.Field("androidLink", &GameMode::androidLink);
  t.Field("rateRewarded", &GameMode::rateRewarded);
  t.Field("showPassLevelButton", &GameMode::showPassLevelButton);
  t.Op("OpenStoreLink", &GameMode::OpenStoreLink);
  t.Op("OpenFacebook", &GameMode::OpenFacebook);
  t.Op("OpenGooglePlayLink", &GameMode::OpenGooglePlayLink);
}

void GameMode::Awake() {
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void GameMode::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  Application::SetOverlayText("");
}

void GameMode::Start() {
  Time::SetTargetFrameRate(setFPS);
  if (setScreenResolution) Application::RequestResolution(int(screenResolution.x), int(screenResolution.y));
}

void GameMode::Update() {
  deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  Application::SetOverlayText(showInfor ? InfoText() : "");
}

std::string GameMode::InfoText() const {
  char text[64];
  float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
  return text;
}

void GameMode::OpenStoreLink() {
  Application::OpenURL(androidLink);
  if (GlobalValue::isOpenRateButton()) return;
  GlobalValue::SetSavedCoins(GlobalValue::SavedCoins() + rateRewarded);
  if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundPurchased);
  GlobalValue::SetIsOpenRateButton(true);
}

INKBLADE_COMPONENT(GameMode)
