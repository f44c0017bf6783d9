#pragma once
// Scenes for the moving platforms: a platform box on the ground layer carrying what is on the player
// layer, with waypoints relative to where it starts.
#include <vector>

#include "player/PlayerScene.h"
#include "world/PlatformControllerNEW.h"

namespace world_test {

using player_test::kGround;
using player_test::kPlayerLayer;

class PlatformSceneTest : public player_test::PlayerSceneTest {
 protected:
  /// A 2 x 0.5 platform centred at `centre`; `configure` sets its fields before its first frame.
  template <class T = PlatformControllerNEW, class Configure>
  T& Platform(engine::Vec2 centre, std::vector<engine::Vec3> waypoints, Configure configure) {
    auto& o = scene().CreateObject("Platform");
    o.SetLayer(kGround);
    o.SetPosition({centre.x, centre.y, 0});
    o.AddComponent<engine::BoxCollider2D>().SetSize({2, 0.5f});
    auto& p = o.AddComponent<T>();
    p.passengerMask = engine::LayerMask::Of(kPlayerLayer);
    p.localWaypoints = std::move(waypoints);
    p.speed = 2;
    p.waitTime = 0;
    p.verticalRayCount = 8;  // closer than the 0.5 wide characters
    configure(p);
    return p;
  }
  template <class T = PlatformControllerNEW>
  T& Platform(engine::Vec2 centre, std::vector<engine::Vec3> waypoints) {
    return Platform<T>(centre, std::move(waypoints), [](T&) {});
  }
};

inline float Top(const engine::Component& c) {
  return c.gameObject().GetComponent<engine::BoxCollider2D>()->bounds().max.y;
}
inline float Bottom(const engine::Component& c) {
  return c.gameObject().GetComponent<engine::BoxCollider2D>()->bounds().min.y;
}

}  // namespace world_test
