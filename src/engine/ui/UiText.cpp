/*
 * Renders a label's lines into one white texture, keeps it while nothing it was drawn from
 * changes, and draws it tinted at its aligned place. Draw goes through Prepare to Refresh, which
 * compares the text and the Look from LookFor with the cached ones and only on a difference wraps,
 * renders and hands the surface to Graphics again. Texture names come from a pool shared by the
 * labels, taken when a label first has a surface and given back by the destructor.
 */
#include "engine/ui/UiText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kHorizontalNames =
    DeclareEnum<UiHorizontalAlign>({{"Left", UiHorizontalAlign::Left},
                                    {"Center", UiHorizontalAlign::Center},
                                    {"Right", UiHorizontalAlign::Right}});
[[maybe_unused]] const bool kVerticalNames =
    DeclareEnum<UiVerticalAlign>({{"Top", UiVerticalAlign::Top},
                                  {"Middle", UiVerticalAlign::Middle},
                                  {"Bottom", UiVerticalAlign::Bottom}});

/// Names of the Graphics textures that labels hold; a label that goes returns its name for reuse, so
/// the number of text textures stays at the most labels alive at once.
bool slotsGone = false;  // set at exit, so labels destroyed after the list do not touch it
struct Slots {
  std::vector<std::string> free;
  int made = 0;
  ~Slots() { slotsGone = true; }
};
Slots& TextSlots() {
  static Slots slots;
  return slots;
}
// Reuses the name returned last and makes a new one only when none is free: after ui-text:0 to
// ui-text:2, a returned ui-text:1 goes out again before ui-text:3 is made.
std::string TakeSlot() {
  auto& s = TextSlots();
  if (s.free.empty()) return "ui-text:" + std::to_string(s.made++);
  std::string name = std::move(s.free.back());
  s.free.pop_back();
  return name;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

/// All lines drawn white into one surface, each placed by the alignment; nullptr when nothing shows.
Surface RenderLines(TTF_Font* font, const std::vector<std::string>& lines, UiHorizontalAlign align,
                    std::string& error) {
  std::vector<Surface> rendered;
  int width = 0;
  for (const std::string& line : lines) {
    Surface s;
    if (!line.empty()) {
      s.reset(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
      if (!s) error = TTF_GetError();
    }
    if (s) width = std::max(width, s->w);
    rendered.push_back(std::move(s));
  }
  // No line has any width: all were empty or failed. Leaving here also keeps lines.size() - 1
  // below from wrapping round when there are no lines.
  if (width == 0) return nullptr;
  int skip = TTF_FontLineSkip(font);
  // The last line needs its own height, not a full skip: three lines with a skip of 30 and a
  // height of 28 give 2 * 30 + 28 = 88.
  int height = skip * int(lines.size() - 1) + TTF_FontHeight(font);
  Surface all(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!all) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_FillRect(all.get(), nullptr, 0);
  for (size_t i = 0; i < rendered.size(); ++i) {
    if (!rendered[i]) continue;
    // Copies the glyph pixels and their alpha as they are; blending would darken the soft edges
    // against the transparent black below.
    SDL_SetSurfaceBlendMode(rendered[i].get(), SDL_BLENDMODE_NONE);
    int x = int(std::lround(UiTextLayout::AlignX(float(rendered[i]->w), float(width), align)));
    SDL_Rect at{x, int(i) * skip, rendered[i]->w, rendered[i]->h};
    SDL_BlitSurface(rendered[i].get(), nullptr, all.get(), &at);
  }
  return all;
}
}  // namespace

UiText::UiText() = default;

UiText::~UiText() {
  if (!slot_.empty() && !slotsGone) TextSlots().free.push_back(std::move(slot_));
}

UiText::Look UiText::LookFor(const UiFrame& frame) const {
  Look look;
  // A size of 24 at a y scale of 1.5 becomes 36 pixels. A flipped (negative) scale counts by its
  // magnitude, and 1 is the least.
  look.pixelSize = std::max(1, int(std::lround(float(fontSize) * std::fabs(frame.scale.y))));
  look.bold = bold;
  // At least 1, since Wrap takes 0 as no wrapping.
  look.wrapWidth = wrap ? std::max(1, int(std::floor(frame.ScreenRect().Size().x))) : 0;
  look.align = horizontalAlign;
  look.fontGeneration = UiFont::Generation();
  return look;
}

bool UiText::Refresh(const Look& look) {
  if (cachedValid_ && look == cachedLook_ && text == cachedText_) return texture_ != nullptr;
  cachedText_ = text;
  cachedLook_ = look;
  // Set before drawing, so a failure or an empty result is cached too and is not tried again each
  // frame until the text or the Look changes.
  cachedValid_ = true;
  texture_ = nullptr;
  renderedSize_ = {};
  if (text.empty()) return false;
  TTF_Font* font = UiFont::Get(look.pixelSize, look.bold);
  if (!font) return false;

  // TTF_SizeUTF8 needs a terminated string, which a string_view does not promise, hence the copy.
  auto measure = [font](std::string_view piece) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, std::string(piece).c_str(), &w, &h);
    return float(w);
  };
  std::string error;
  Surface surface =
      RenderLines(font, UiTextLayout::Wrap(text, float(look.wrapWidth), measure), look.align, error);
  if (surface) {
    if (slot_.empty()) slot_ = TakeSlot();
    texture_ = Graphics::AddTexture(slot_, surface.get());
    ++builds_;
  }
  if (!texture_) {
    // Logged once per label. Text that merely has nothing to show, such as only newlines, leaves
    // the error empty and is not logged.
    if (!error.empty() && !reported_) {
      reported_ = true;
      Log::Error("UiText on '" + (object() ? gameObject().Path() : std::string("?")) +
                 "': cannot draw the text: " + error);
    }
    return false;
  }
  renderedSize_ = {float(texture_->width), float(texture_->height)};
  return true;
}

bool UiText::Prepare(const UiFrame& frame) {
  return Refresh(LookFor(frame));
}

void UiText::Draw(const UiFrame& frame, float alpha) {
  Color c = color;
  c.a *= alpha;
  // Leaves before Prepare, so an invisible label costs no rendering.
  if (text.empty() || c.a <= 0) return;
  if (!Prepare(frame)) return;
  Rect r = frame.ScreenRect();
  Vec2 box = r.Size();
  Vec2 size = renderedSize_;
  float x = r.min.x + UiTextLayout::AlignX(size.x, box.x, horizontalAlign);
  float y = r.min.y + UiTextLayout::AlignY(size.y, box.y, verticalAlign);
  Graphics::DrawTexture(*texture_, SDL_Rect{0, 0, texture_->width, texture_->height},
                        SDL_FRect{x, y, size.x, size.y}, c);
}

void UiText::Declare(TypeBuilder<UiText>& t) {
  t.Field("text", &UiText::text);
  t.Field("fontSize", &UiText::fontSize);
  t.Field("color", &UiText::color);
  t.Field("horizontalAlign", &UiText::horizontalAlign);
  t.Field("verticalAlign", &UiText::verticalAlign);
  t.Field("wrap", &UiText::wrap);
  t.Field("bold", &UiText::bold);
  t.Field("raycastTarget", &UiText::raycastTarget);
  t.Op("SetText", &UiText::SetText);
}

}  // namespace engine

using engine::UiText;
INKBLADE_COMPONENT(UiText)
