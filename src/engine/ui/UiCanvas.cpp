#include "engine/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/object/SceneObject.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {
// Every canvas alive, in creation order, and the roots of the last RootsInDrawOrder (kept for its storage).
struct CanvasList {
  std::vector<UiCanvas*> all;
  std::vector<UiCanvas*> roots;
  static inline bool gone = false;
  ~CanvasList() { gone = true; }
};
CanvasList& Canvases() {
  static CanvasList list;
  return list;
}
}  // namespace

UiCanvas::UiCanvas() {
  Canvases().all.push_back(this);
}

UiCanvas::~UiCanvas() {
  if (!CanvasList::gone) std::erase(Canvases().all, this);
}

float UiCanvas::ScaleFactor() const {
  Vec2 screen = ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Blend in log space, so halfway between "twice as wide" and "half as high" is exactly 1.
  float byWidth = std::log2(screen.x / referenceResolution.x);
  float byHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(byWidth + (byHeight - byWidth) * Clamp01(matchWidthOrHeight));
}

UiFrame UiCanvas::Frame() const {
  Vec2 screen = ScreenSize();
  float s = ScaleFactor();
  UiFrame f;
  f.rect = {{0, 0}, screen / s};
  f.scale = {s, s};
  f.screenHeight = screen.y;
  return f;
}

bool UiCanvas::IsRoot() const {
  return object() && RootOf(gameObject()) == this;
}

UiCanvas* UiCanvas::RootOf(const SceneObject& object) {
  UiCanvas* root = nullptr;
  for (const SceneObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<UiCanvas>()) root = c;
  return root;
}

const std::vector<UiCanvas*>& UiCanvas::RootsInDrawOrder() {
  std::vector<UiCanvas*>& roots = Canvases().roots;
  roots.clear();
  for (UiCanvas* c : Canvases().all)
    if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyed() && c->IsRoot()) roots.push_back(c);
  // An insertion sort keeps equal orders in creation order without the buffer a stable sort takes.
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && roots[j - 1]->sortingOrder > roots[j]->sortingOrder; --j)
      std::swap(roots[j - 1], roots[j]);
  return roots;
}

Vec2 UiCanvas::ScreenSize() {
  Vec2 size = Graphics::LogicalSize();
  if (size.x <= 0 || size.y <= 0) return {1280, 720};
  return size;
}

void UiCanvas::Declare(TypeBuilder<UiCanvas>& t) {
  t.Field("sortingOrder", &UiCanvas::sortingOrder);
  t.Field("referenceResolution", &UiCanvas::referenceResolution);
  t.Field("matchWidthOrHeight", &UiCanvas::matchWidthOrHeight);
}

}  // namespace engine

using engine::UiCanvas;
INKBLADE_COMPONENT(UiCanvas)
