/*
 * Keeps game-wide settings alive across scene changes and shows a frame-time overlay on top of the
 * game. Awake makes the object the current instance and persistent, Start applies the frame rate
 * and resolution and builds the overlay's two labels, and Update refreshes them from a smoothed
 * frame time. Opening the store page pays its coin reward once, guarded by a saved flag in
 * GlobalValue.
 */
#include "core/GameMode.h"

#include <cstdio>

#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/app/Application.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/World.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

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

void GameMode::OnDestroy() {}

namespace {
// One white label in the band along the top of the screen.
UiText& AddLabel(SceneObject& canvas, const char* name, float x, int fontSize) {
  SceneObject& o = World::Get().persistent().CreateObject(name, &canvas);
  auto& rect = o.AddComponent<UiRect>();
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0, 1};
  rect.anchoredPosition = {x, 0};
  // The anchors span the whole top edge, so the width is relative to it: with x = 250 on a canvas
  // 1280 wide, the label is 1280 - 250 = 1030 wide and ends at the right edge.
  rect.sizeDelta = {-x, float(fontSize)};
  auto& text = o.AddComponent<UiText>();
  text.fontSize = fontSize;
  text.color = Color::White();
  text.horizontalAlign = UiHorizontalAlign::Left;
  text.verticalAlign = UiVerticalAlign::Top;
  return text;
}
}  // namespace

void GameMode::Start() {
  Time::SetTargetFrameRate(setFPS);
  if (setScreenResolution) Application::RequestResolution(int(screenResolution.x), int(screenResolution.y));
  // The frame-time overlay is an interface of its own, kept with this object across scenes.
  SceneObject& canvas = World::Get().persistent().CreateObject("Frame time overlay", &gameObject());
  canvas.AddComponent<UiCanvas>().sortingOrder = 1000;
  // Two percent of a height of 720; integer division turns 1440 / 100 into 14.
  int fontSize = (2 * 720) / 100;
  infoLabel_ = &AddLabel(canvas, "Frame time", 0, fontSize);
  resolutionLabel_ = &AddLabel(canvas, "Resolution", 250, fontSize);
  canvas.SetActive(showInfor);
}

void GameMode::Update() {
  // Each frame closes a tenth of the gap to the real frame time, which steadies the reading: from
  // 0.020 s, one frame of 0.050 s moves it only to 0.023 s.
  deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  if (!showInfor || !infoLabel_) return;
  infoLabel_->SetText(InfoText());
  Vec2 size = Application::WindowSize();
  resolutionLabel_->SetText(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
}

std::string GameMode::InfoText() const {
  char text[64];
  float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
  return text;
}

void GameMode::OpenStoreLink() {
  if (!Application::OpenURL(androidLink)) return;  // no reward for a page that never opened
  // The page may be opened again, but the flag set below keeps the coins from being granted twice.
  if (GlobalValue::isOpenRateButton()) return;
  GlobalValue::SetSavedCoins(GlobalValue::SavedCoins() + rateRewarded);
  if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundPurchased);
  GlobalValue::SetIsOpenRateButton(true);
}

INKBLADE_COMPONENT(GameMode)
