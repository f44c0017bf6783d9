/*
 * Walks the tree below each root canvas depth first and gives the enabled images and texts it
 * meets the frame and alpha to draw with. Both are worked out from the parent's on the way down,
 * so a child has to be reached through its parent.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/object/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {
void DrawTree(SceneObject& o, const UiFrame& frame, const UiGroup::Effect& effect) {
  // An alpha of 0 skips this object's own drawing only; its children are still walked with their
  // own combined effect.
  if (effect.alpha > 0) {
    o.ForEachComponent<UiImage>([&](UiImage& image) {
      if (image.isActiveAndEnabled()) image.Draw(frame, effect.alpha);
    });
    o.ForEachComponent<UiText>([&](UiText& text) {
      if (text.isActiveAndEnabled()) text.Draw(frame, effect.alpha);
    });
  }
  for (SceneObject* child : o.children()) {
    if (!child->activeInHierarchy() || child->IsDestroyed()) continue;
    DrawTree(*child, UiRect::ChildFrame(frame, *child), UiGroup::Combine(effect, *child));
  }
}
}  // namespace

void UiRenderer::Render() {
  for (UiCanvas* canvas : UiCanvas::RootsInDrawOrder()) {
    SceneObject& root = canvas->gameObject();
    DrawTree(root, canvas->Frame(), UiGroup::EffectOn(root));
  }
}

void UiRenderer::Shutdown() {
  UiFont::Shutdown();
}

}  // namespace engine
