#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/object/SceneObject.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {
[[maybe_unused]] const bool kModes =
    DeclareEnum<LineTextureMode>({{"Stretch", LineTextureMode::Stretch}, {"Tile", LineTextureMode::Tile}});

// Collects quads as triangles for one DrawGeometry call.
struct Mesh {
  std::vector<Vec2> line;  // the points in world units
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;

  void Clear() {
    line.clear();
    vertices.clear();
    indices.clear();
  }

  // A quad from a to b (pixels) reaching `normal` to either side; u runs u0..u1 along it, v 0 at a + normal.
  void Quad(Vec2 a, Vec2 b, Vec2 normal, SDL_Color color, float u0, float u1, const SDL_FRect& uv) {
    int first = static_cast<int>(vertices.size());
    auto vertex = [&](Vec2 p, float u, float v) {
      vertices.push_back({{p.x, p.y}, color, {uv.x + u * uv.w, uv.y + v * uv.h}});
    };
    vertex(a + normal, u0, 0);
    vertex(b + normal, u1, 0);
    vertex(b - normal, u1, 1);
    vertex(a - normal, u0, 1);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
  }
};
// Kept from draw to draw (lines are drawn one at a time), so a steady frame allocates nothing.
Mesh& Scratch() {
  static Mesh mesh;
  return mesh;
}
}  // namespace

INKBLADE_COMPONENT(LineRenderer)

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) points[static_cast<size_t>(index)] = position;
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
  std::vector<Vec2> out;
  WorldPointsInto(out);
  return out;
}

void LineRenderer::WorldPointsInto(std::vector<Vec2>& out) const {
  out.clear();
  Affine2 world = (!useWorldSpace && object()) ? gameObject().LocalToWorld() : Affine2{};
  for (Vec3 p : points) out.push_back(world.Apply(p.xy()));
  if (loop && out.size() > 2) out.push_back(out.front());
}

void LineRenderer::Draw(const RenderView& view) {
  Mesh& mesh = Scratch();
  mesh.Clear();
  std::vector<Vec2>& line = mesh.line;
  WorldPointsInto(line);
  const Texture* texture = sprite ? sprite->texture : nullptr;
  SDL_FRect uv{0, 0, 1, 1};
  float repeatLength = 0;  // world units per repeat of the image; 0 = stretch over the whole line
  if (texture) {
    uv = {static_cast<float>(sprite->rect.x) / texture->width,
          static_cast<float>(sprite->rect.y) / texture->height,
          static_cast<float>(sprite->rect.w) / texture->width,
          static_cast<float>(sprite->rect.h) / texture->height};
    if (textureMode == LineTextureMode::Tile)
      repeatLength = width * sprite->rect.w / std::max(1, sprite->rect.h);
  }
  float total = 0;
  for (size_t i = 1; i < line.size(); ++i) total += Vec2::Distance(line[i - 1], line[i]);
  if (total <= 0) return;

  SDL_Color c = ToSdlColor(color);
  float halfWidthPx = width * 0.5f * view.pixelsPerUnit;
  float along = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    Vec2 a = view.ToPixel(line[i - 1]), b = view.ToPixel(line[i]);
    float length = Vec2::Distance(line[i - 1], line[i]);
    if (length <= 0) continue;
    Vec2 dir = (b - a).Normalized();
    Vec2 normal{dir.y * halfWidthPx, -dir.x * halfWidthPx};  // the image's top row on the line's left
    if (repeatLength <= 0) {
      mesh.Quad(a, b, normal, c, along / total, (along + length) / total, uv);
    } else {
      // Each piece shows the image from where the line's distance says, so repeats continue across corners.
      // Pieces are counted by repeat number: adding up piece lengths in floats stalls on a long line once a
      // piece is shorter than the rounding of the distance done, and the rest of the line went undrawn.
      double start = along, end = along + length;
      for (double k = std::floor(start / repeatLength); k * repeatLength < end; ++k) {
        double from = std::max(start, k * repeatLength), to = std::min(end, (k + 1) * repeatLength);
        if (to <= from) continue;
        Vec2 p0 = a + (b - a) * static_cast<float>((from - start) / length);
        Vec2 p1 = a + (b - a) * static_cast<float>((to - start) / length);
        mesh.Quad(p0, p1, normal, c, static_cast<float>(from / repeatLength - k),
                  static_cast<float>(to / repeatLength - k), uv);
        if (mesh.vertices.size() > 65536) break;  // a tiny repeat on a long line
      }
    }
    along += length;
  }
  Graphics::DrawGeometry(texture, mesh.vertices.data(), static_cast<int>(mesh.vertices.size()),
                         mesh.indices.data(), static_cast<int>(mesh.indices.size()));
}

}  // namespace engine
