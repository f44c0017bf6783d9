// An animator controller file: read, compiled, and when valid, played for a few steps on an object.
#include "Harness.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/World.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"

int fuzz::FuzzAnimator(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEngineOnce();
  std::string error;
  auto json = engine::ParseJson({reinterpret_cast<const char*>(data), size}, "fuzz.json", error);
  // Bytes that aren't JSON end here, before anything is built in the world.
  if (!json) return 0;
  std::vector<std::string> errors;
  auto controller = engine::AnimatorController::FromJson(*json, "fuzz", "animators/fuzz.json", errors);
  if (controller) {
    auto& object = engine::World::Get().active().CreateObject("Animated");
    object.AddComponent<engine::SpriteRenderer>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(controller.get());
    // The steps run from no time at all, through an ordinary frame of 0.016 s, to a million
    // seconds in one go.
    for (float dt : {0.0f, 0.016f, 0.5f, 30.0f, 1e6f}) {
      engine::Time::Advance(dt);
      animator.Step(dt);
      (void)animator.currentFrame();
    }
    // The animator was handed a bare pointer to the controller, which this block's outer scope
    // owns, so the world is emptied while the controller is still alive.
    engine::World::Get().Reset();
  }
  engine::Log::Clear();
  return 0;
}

INKBLADE_FUZZ_ENTRY(fuzz::FuzzAnimator)
