#pragma once
// Project-wide physics settings: layer names, which layers touch each other, gravity and query defaults.
// Loaded from assets/settings/physics.json at start; tests may change them in code.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Layers.h"
#include "engine/base/Math.h"

namespace engine {

class PhysicsSettings {
 public:
  /// Reads a settings file and applies it: names to engine::Layers, the collision table, gravity and
  /// query defaults. On any error nothing changes and `error` names the file and the field.
  static bool Load(const std::filesystem::path& file, std::string& error);
  /// Same as Load for text already in memory; `fileName` is used in messages.
  static bool LoadText(std::string_view text, std::string_view fileName, std::string& error);
  /// Built-in values: built-in layer names, every layer touches every layer, gravity (0, -9.81),
  /// queries hit triggers, the default query mask is every layer but "Ignore Raycast", 8/3 iterations.
  static void ResetToDefaults();

  /// World gravity, units/s².
  static Vec2 gravity();
  static void SetGravity(Vec2 g);
  /// Whether ray, shape and overlap queries report trigger colliders.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  /// The layer mask queries use when none is given.
  static LayerMask defaultRaycastLayers();
  static void SetDefaultRaycastLayers(LayerMask mask);
  /// Solver iterations per step.
  static int velocityIterations();
  static int positionIterations();

  /// True when colliders on layers `a` and `b` produce trigger and collision contacts.
  static bool LayersCollide(int a, int b);
  static bool GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }
  /// Switches contacts between two layers off (or back on); symmetric.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  /// The layers that touch `layer`.
  static LayerMask GetLayerCollisionMask(int layer);

  /// Raised by every change, so the physics can re-read what it copied into Box2D.
  static unsigned long version();
};

}  // namespace engine
