/*
 * Draws a frame in fixed order: clear, parallax layers, renderers, then the overlay pass on top.
 * Renderers are sorted by sorting layer, order and serial; the layer ranks come from a name table
 * read on first need, with a version number that tells renderers when their cached rank is stale.
 * Renderer objects register themselves in a shared list for as long as they live. The last frame's
 * view and counts stay in a static Frame for callers to query.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Effects.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// ---- sorting layers ---------------------------------------------------------------------------------

struct LayerTable {
  // Position is rank: index 0 is drawn first, farthest back.
  std::vector<std::string> names;
  // Unknown names already reported, so a bad name does not log on each lookup.
  std::set<std::string, std::less<>> warned;
  bool loaded = false;
  unsigned version = 1;
};
LayerTable& SortingTable() {
  static LayerTable table;
  return table;
}

// Without a sorting-layer file everything draws in one layer; the game's file names its own.
const std::vector<std::string> kBuiltInLayers = {"Default"};

// All or nothing: one entry that is not a string makes the counts differ and rejects the whole
// list. An empty list passes, and SetNames then adds "Default".
std::vector<std::string> ReadLayerFile() {
  auto file = Resources::Find("settings", "sorting_layers", ".json");
  if (!file) return kBuiltInLayers;
  std::string error;
  auto data = ReadJsonFile(*file, error, Resources::Display(*file));
  if (!data) {
    Log::Error(error + "; using the built-in sorting layers");
    return kBuiltInLayers;
  }
  std::vector<std::string> names;
  if (data->is_array())
    for (const auto& item : *data)
      if (item.is_string()) names.push_back(item.get<std::string>());
  if (!data->is_array() || names.size() != data->size()) {
    Log::Error(Resources::Display(*file) +
               ": expected a list of sorting layer names; using the built-in list");
    return kBuiltInLayers;
  }
  return names;
}

// SetNames marks the table loaded whatever the file gave, so a missing or bad file is not tried
// again until Reload.
void EnsureLayers() {
  if (!SortingTable().loaded) SortingLayers::SetNames(ReadLayerFile());
}

// ---- renderers --------------------------------------------------------------------------------------

struct RendererList {
  std::vector<Renderer*> renderers;
  // Set when the static list dies at exit, so renderers destroyed after it skip unregistering.
  static inline bool gone = false;
  ~RendererList() { gone = true; }
};
RendererList& Renderers() {
  static RendererList list;
  return list;
}
// Serials only count up and settle ties in sorting, which list positions could not do because the
// destructor reorders the list.
unsigned long g_nextRendererSerial = 1;

// The overlay stays set from frame to frame and stats are reset by each Render, while `view` keeps
// its old value when a frame has no camera.
struct Frame {
  std::function<void()> overlay;
  RenderStats stats;
  RenderView view;
};
Frame& Current() {
  static Frame frame;
  return frame;
}

bool Drawable(const Component& c) {
  // The owner is tested first because the second check goes through it.
  return c.object() && !c.gameObject().IsDestroyed() && c.isActiveAndEnabled();
}

// Sorts a copy of the pointers, since ParallaxLayer::All() has to stay in creation order.
void DrawParallax(const RenderView& view) {
  static std::vector<ParallaxLayer*> layers;  // kept from frame to frame for its storage
  layers.clear();
  for (ParallaxLayer* layer : ParallaxLayer::All())
    if (Drawable(*layer)) layers.push_back(layer);
  std::sort(layers.begin(), layers.end(), [](const ParallaxLayer* a, const ParallaxLayer* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial() < b->serial();
  });
  for (ParallaxLayer* layer : layers) layer->Draw(view);
  // Counts the enabled layers, including those whose Draw returns early for lack of a sprite.
  Current().stats.parallaxLayers = static_cast<int>(layers.size());
}

// The sort keys are gathered once per renderer, so comparing needs no further calls. Layer
// outranks order: layer 0 with order 99 still draws before layer 1 with order 5.
void DrawRenderers(const RenderView& view) {
  struct Item {
    int layer, order;
    unsigned long serial;
    Renderer* renderer;
  };
  static std::vector<Item> items;  // kept from frame to frame for its storage; emptied after drawing
  items.clear();
  for (Renderer* r : Renderer::All())
    if (Drawable(*r) && r->HasContent())
      items.push_back({r->SortLayerIndex(), r->SortOrder(), r->serial(), r});
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
  });
  // The items are raw pointers, so no Draw may destroy a renderer that is still waiting in this
  // list.
  for (const Item& item : items) item.renderer->Draw(view);
  Current().stats.renderers = static_cast<int>(items.size());
  items.clear();
}

}  // namespace

int SortingLayers::IndexOf(std::string_view name) {
  EnsureLayers();
  auto& table = SortingTable();
  for (size_t i = 0; i < table.names.size(); ++i)
    if (table.names[i] == name) return static_cast<int>(i);
  // insert reports true only for a new name, which limits the warning to one per name until
  // SetNames clears the set.
  if (table.warned.insert(std::string(name)).second)
    Log::Warning("sorting layer '" + std::string(name) +
                 "' is not in settings/sorting_layers.json; drawn as Default");
  // The recursion ends at once because SetNames guarantees that "Default" is in the table.
  return IndexOf("Default");
}

const std::vector<std::string>& SortingLayers::Names() {
  EnsureLayers();
  return SortingTable().names;
}

void SortingLayers::SetNames(std::vector<std::string> names) {
  auto& table = SortingTable();
  // A missing "Default" goes in front and shifts the rest: {"Back", "Front"} becomes {"Default",
  // "Back", "Front"}. Where the list already has it, its place is kept.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  table.names = std::move(names);
  table.warned.clear();
  table.loaded = true;
  // Makes every index cached under the old table count as stale.
  ++table.version;
}

void SortingLayers::Reload() {
  SetNames(ReadLayerFile());
}

unsigned SortingLayers::version() {
  return SortingTable().version;
}

// The size before the push is the index this renderer is about to take.
Renderer::Renderer() : serial_(g_nextRendererSerial++), slot_(Renderers().renderers.size()) {
  Renderers().renderers.push_back(this);
}

// Removes in constant time by moving the last renderer into the free slot and updating its slot_:
// destroying slot 1 of 4 moves slot 3 there. For the last renderer the move is onto itself. All()
// is therefore not in creation order.
Renderer::~Renderer() {
  if (RendererList::gone) return;
  auto& list = Renderers().renderers;
  list[slot_] = list.back();
  list[slot_]->slot_ = slot_;
  list.pop_back();
}

const std::vector<Renderer*>& Renderer::All() {
  return Renderers().renderers;
}

int Renderer::CachedLayerIndex(const std::string& name) const {
  if (cachedVersion_ != SortingLayers::version() || cachedName_ != name) {
    cachedIndex_ = SortingLayers::IndexOf(name);
    cachedName_ = name;
    // Read after IndexOf, which may load the table and raise the version; a value taken earlier
    // would already be stale.
    cachedVersion_ = SortingLayers::version();
  }
  return cachedIndex_;
}

int Renderer::SortLayerIndex() const {
  return CachedLayerIndex(sortingLayer);
}

void WorldRenderer::Render() {
  if (!Graphics::IsInitialised()) return;
  Frame& frame = Current();
  frame.stats = {};
  if (Camera* camera = Camera::main()) {
    Vec2 shake;
    // Without a CameraShake component the offset stays zero.
    if (auto* shaker = camera->gameObject().GetComponent<CameraShake>()) shake = shaker->offset();
    frame.view = camera->View(shake);
    Graphics::Clear(camera->backgroundColor);
    DrawParallax(frame.view);
    DrawRenderers(frame.view);
  } else {
    Graphics::Clear({0, 0, 0, 1});
  }
  // Runs with or without a camera, so an overlay still shows on the black screen.
  if (frame.overlay) frame.overlay();
}

// Replaces the earlier pass; an empty function removes it, as Render tests before calling.
void WorldRenderer::SetOverlayPass(std::function<void()> pass) {
  Current().overlay = std::move(pass);
}
RenderStats WorldRenderer::lastStats() {
  return Current().stats;
}
RenderView WorldRenderer::lastView() {
  return Current().view;
}

}  // namespace engine
