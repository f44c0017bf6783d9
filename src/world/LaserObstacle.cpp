/*
 * Rebuilds the beam every frame from physics queries, writes it into a line renderer and hurts the
 * player when a ray meets them. Start prepares the renderer, the glows and the player reference;
 * Update then runs the straight or the bouncing cast. Both casts hand their points to
 * SetLinePoint, which also moves the matching glow: glow i belongs to line point i + 1. Update
 * ends by hiding the glows that the current beam has no point for.
 */
#include "world/LaserObstacle.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
// Initialising this constant declares the names that data uses for a Type; its value is never
// read.
[[maybe_unused]] const bool kTypeNames = DeclareEnum<LaserObstacle::Type>(
    {{"Normal", LaserObstacle::Type::Normal}, {"Reflect", LaserObstacle::Type::Reflect}});

constexpr float kBounceClearance = 0.1f;  // a bounced segment starts this far off the mirror

// Turns (0, 1) by the object's z rotation: 0 degrees gives (0, 1), and 90 degrees gives (-1, 0).
Vec2 Up(const SceneObject& o) {
  float radians = o.worldRotationZ() * kDeg2Rad;
  return {-std::sin(radians), std::cos(radians)};
}
}  // namespace

void LaserObstacle::Declare(TypeBuilder<LaserObstacle>& t) {
  // Data names it "laserType": a component's "type" key in a template names the component itself.
  t.Field("laserType", &LaserObstacle::type);
  t.Field("laserLength", &LaserObstacle::laserLength).Min(0);
  t.Field("numberReflect", &LaserObstacle::numberReflect).Min(1);
  t.Field("laserContactFX", &LaserObstacle::laserContactFX);
  t.Field("startPoint", &LaserObstacle::startPoint);
  t.Field("endPoint", &LaserObstacle::endPoint);
  t.Field("reflectLayer", &LaserObstacle::reflectLayer);
  t.Field("damage", &LaserObstacle::damage);
  t.Field("soundKillPlayer", &LaserObstacle::soundKillPlayer);
  t.Field("lineWidth", &LaserObstacle::lineWidth).Min(0);
  t.Field("lineCorner", &LaserObstacle::lineCorner);
  t.Field("lineMat", &LaserObstacle::lineMat);
  t.Field("lineColor", &LaserObstacle::lineColor);
}

void LaserObstacle::Start() {
  auto* line = gameObject().GetComponent<LineRenderer>();
  if (!line) {
    line = &gameObject().AddComponent<LineRenderer>();
    line->textureMode = LineTextureMode::Tile;  // an authored line renderer keeps its own mode
  }
  // The casts produce world positions, so the object's own transform must not be applied to the
  // points again.
  line->useWorldSpace = true;
  line->width = lineWidth;
  line->color = lineColor;
  line->sprite = lineMat;
  lineRen = line;
  const int glows = std::max(numberReflect, 1);  // a laser shows at least the glow where it ends
  contactFXList.clear();
  for (int i = 0; i < glows && laserContactFX; ++i)
    contactFXList.emplace_back(
        Instantiate(*laserContactFX, gameObject().position(), laserContactFX->root.rotation));
  player_ = hazards::FindPlayer();
  if (std::string problem = DataProblem(); !problem.empty())
    Log::Error(gameObject().Path() + ": " + problem + "; the laser draws nothing");
}

// Returns the first missing reference, or an empty string when there is none. A reflecting beam
// needs no end point because its direction comes from the start point's rotation.
std::string LaserObstacle::DataProblem() const {
  if (!startPoint) return "LaserObstacle.startPoint: the beam needs a start point";
  if (type == Type::Normal && !endPoint) return "LaserObstacle.endPoint: a straight beam needs an end point";
  return {};
}

void LaserObstacle::Update() {
  SceneObject* start = startPoint.get();
  if (!start || !lineRen) return;
  if (type == Type::Normal)
    CastStraight(start->position().xy());
  else
    CastReflecting(start->position().xy());
  // Glows past the beam's last point would stay where an earlier, longer beam left them.
  const size_t segments = lineRen->points.empty() ? 0 : lineRen->points.size() - 1;
  // A line of 2 points has 1 segment, so glow 0 stays as the cast left it and the hiding begins at
  // glow 1.
  for (size_t i = segments; i < contactFXList.size(); ++i) ShowGlow(int(i), false);
}

void LaserObstacle::CastStraight(Vec2 from) {
  SceneObject* end = endPoint.get();
  if (!end) return;
  Vec2 to = end->position().xy();
  if (auto hit = Physics::Linecast(from, to, LayerMask::All())) {
    SetLinePoint(1, hit->point);
    HurtIfPlayer(hit->object, hit->point);
  } else {
    SetLinePoint(1, to);
  }
}

// Follows the beam from hit to hit, with k as the line point being placed. The segments share one
// length budget: with laserLength 30, a first hit at distance 12 leaves 18 for the rest.
void LaserObstacle::CastReflecting(Vec2 from) {
  Vec2 origin = from;
  Vec2 direction = Up(*startPoint.get());
  float remaining = laserLength;
  const int segments = std::max(numberReflect, 1);
  for (int k = 1; k <= segments; ++k) {
    auto hit = Physics::Raycast(origin, direction, remaining, reflectLayer);
    if (!hit) {
      // After a bounce the direction carries the length of the previous segment, so it is
      // normalised before being scaled to what remains.
      SetLinePoint(k, origin + direction.Normalized() * remaining);
      // SetLinePoint has just switched this glow on, but the beam ends in free air here, so it
      // goes off again. The order of the two calls matters.
      ShowGlow(k - 1, false);
      return;
    }
    HurtIfPlayer(hit->object, hit->point);
    SetLinePoint(k, hit->point);
    Vec2 v = hit->point - origin;
    // Mirrors the segment about the surface normal and keeps its length: v = (3, -4) on a floor
    // with normal (0, 1) has a dot product of -4, which gives (3, 4).
    direction = v - hit->normal * (2 * Vec2::Dot(v, hit->normal));
    remaining -= hit->distance;
    // The next ray starts off the surface so that it does not meet the mirror it has just left.
    origin = hit->point + direction * kBounceClearance;
  }
}

// Needs a live startPoint and lineRen, which Update checks, and k rising from 1 within a frame:
// the resize cuts every point after k, which is also how a beam that got shorter loses its old
// tail.
void LaserObstacle::SetLinePoint(int k, Vec2 p) {
  auto& points = lineRen->points;
  points.resize(size_t(k) + 1);
  points[0] = startPoint.get()->position();
  points[0].z = 0;
  points[size_t(k)] = {p.x, p.y, 0};
  if (size_t(k - 1) < contactFXList.size()) {
    if (SceneObject* glow = contactFXList[size_t(k - 1)].get()) {
      glow->SetPosition({p.x, p.y, 0});
      ShowGlow(k - 1, true);
    }
  }
}

void LaserObstacle::ShowGlow(int index, bool shown) {
  // A negative index turns into a huge unsigned value and is rejected by the same test.
  if (size_t(index) >= contactFXList.size()) return;
  if (SceneObject* glow = contactFXList[size_t(index)].get(); glow && glow->activeSelf() != shown)
    glow->SetActive(shown);
}

void LaserObstacle::HurtIfPlayer(SceneObject* hit, Vec2 at) {
  Player* player = player_.get();
  if (!hit || !player || hit != &player->gameObject()) return;
  const int before = player->Health();
  player->TakeDamage(damage, {0, 0}, &gameObject(), {at.x, at.y, 0});
  // The beam touches the player every frame; only a touch that hurt is heard.
  if (player->Health() < before) SoundManager::PlaySfx(soundKillPlayer);
}

INKBLADE_COMPONENT(LaserObstacle)
