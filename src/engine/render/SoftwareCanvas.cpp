#include "engine/render/SoftwareCanvas.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

Uint32* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

enum class Coverage { Clear, Partial, Opaque };
Coverage CoverageOf(Uint32 pixel) {
  Uint32 alpha = pixel >> 24;
  return alpha == 0 ? Coverage::Clear : alpha == 255 ? Coverage::Opaque : Coverage::Partial;
}

// Two channels packed 16 bits apart, each times `weight` and brought back to 0..255 as SDL's blend does:
// x >> 8 in its 1:1 blit, x / 255 in its scaling blit (as (x + 1 + (x >> 8)) >> 8, exact for x <= 255 * 255).
// Neither lane can carry into the other.
template <SdlBlend kBlend>
Uint32 ScaledLanes(Uint32 lanes, Uint32 weight) {
  Uint32 x = lanes * weight;
  if constexpr (kBlend == SdlBlend::Blit) return x >> 8 & 0xff00ffu;
  return (x + 0x10001u + (x >> 8 & 0xff00ffu)) >> 8 & 0xff00ffu;
}

// A partly clear pixel (alpha 1..254) over another: each colour channel is
// scaled(s * a) + scaled(d * (255 - a)), and alpha scaled(a * 255) + scaled(da * (255 - a)).
template <SdlBlend kBlend>
Uint32 BlendPixel(Uint32 s, Uint32 d) {
  Uint32 a = s >> 24, keep = 255 - a;
  Uint32 redBlue = ScaledLanes<kBlend>(s & 0xff00ffu, a) + ScaledLanes<kBlend>(d & 0xff00ffu, keep);
  Uint32 greenAlpha = (ScaledLanes<kBlend>(s >> 8 & 0xffu, a) | ScaledLanes<kBlend>(a, 255) << 16) +
                      ScaledLanes<kBlend>(d >> 8 & 0xff00ffu, keep);
  return greenAlpha << 8 | redBlue;
}

#if defined(__SSE2__)
// x / 255 for x <= 255 * 255 in each 16-bit lane: (x + 1 + (x >> 8)) >> 8, which stays within 16 bits.
__m128i Divide255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

template <SdlBlend kBlend>
__m128i Scaled(__m128i value, __m128i weight) {
  __m128i product = _mm_mullo_epi16(value, weight);
  return kBlend == SdlBlend::Blit ? _mm_srli_epi16(product, 8) : Divide255(product);
}

// BlendPixel on two pixels widened to 16 bits a channel (B G R A B G R A).
template <SdlBlend kBlend>
__m128i BlendTwo(__m128i s, __m128i d, __m128i alpha) {
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i full = _mm_set1_epi16(255);
  __m128i bySource = _mm_or_si128(_mm_andnot_si128(alphaLanes, alpha), _mm_and_si128(alphaLanes, full));
  return _mm_add_epi16(Scaled<kBlend>(s, bySource), Scaled<kBlend>(d, _mm_xor_si128(alpha, full)));
}
#endif

// Blends `count` partly clear pixels of `from` over `to`.
template <SdlBlend kBlend>
void BlendRow(const Uint32* from, Uint32* to, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // each pixel's alpha in both of its 16-bit halves
    __m128i low =
        BlendTwo<kBlend>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(a, a));
    __m128i high =
        BlendTwo<kBlend>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(a, a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < count; ++i) to[i] = BlendPixel<kBlend>(from[i], to[i]);
}

// SDL's blended fill: each channel becomes d * (255 - a) / 255 + c * a / 255 (alpha: + a), in whole numbers.
struct FillColor {
  unsigned keep;   // 255 - alpha
  Uint8 added[4];  // what the colour adds to blue, green, red and alpha
};

FillColor FillColorOf(SDL_Color c) {
  auto mul = [](unsigned p, unsigned q) { return static_cast<Uint8>(p * q / 255); };
  return {255u - c.a, {mul(c.b, c.a), mul(c.g, c.a), mul(c.r, c.a), c.a}};
}

Uint32 FillPixel(Uint32 d, const FillColor& c) {
  Uint32 out = 0;
  for (int channel = 0; channel < 4; ++channel)
    out |= ((d >> (8 * channel) & 255) * c.keep / 255 + c.added[channel]) << (8 * channel);
  return out;
}

void FillRow(Uint32* row, int count, const FillColor& c) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi16(static_cast<short>(c.keep));
  const __m128i added = _mm_set_epi16(c.added[3], c.added[2], c.added[1], c.added[0], c.added[3], c.added[2],
                                      c.added[1], c.added[0]);
  auto fillTwo = [&](__m128i d) { return _mm_add_epi16(Divide255(_mm_mullo_epi16(d, keep)), added); };
  for (; i + 4 <= count; i += 4) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    __m128i out = _mm_packus_epi16(fillTwo(_mm_unpacklo_epi8(d, zero)), fillTwo(_mm_unpackhi_epi8(d, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), out);
  }
#endif
  for (; i < count; ++i) row[i] = FillPixel(row[i], c);
}

// The part of [start, start + length) inside [low, high), as [from, to).
bool Overlap(int start, int length, int low, int high, int& from, int& to) {
  from = std::max(start, low);
  to = std::min(start + length, high);
  return from < to;
}

SDL_Rect Clipped(const SDL_Rect& rect, const SDL_Surface* target) {
  SDL_Rect inside{};
  if (!SDL_IntersectRect(&rect, &target->clip_rect, &inside)) return {};
  return inside;
}

}  // namespace

CanvasImage::CanvasImage(SDL_Surface* pixels) : pixels_(pixels) {
  rowStart_.reserve(static_cast<size_t>(pixels->h) + 1);
  for (int y = 0; y < pixels->h; ++y) {
    rowStart_.push_back(static_cast<int>(runs_.size()));
    const Uint32* row = Row(pixels, y);
    for (int x = 0; x < pixels->w;) {
      Coverage kind = CoverageOf(row[x]);
      int end = x + 1;
      while (end < pixels->w && CoverageOf(row[end]) == kind) ++end;
      if (kind != Coverage::Clear) runs_.push_back({x, end - x, kind == Coverage::Opaque});
      x = end;
    }
  }
  rowStart_.push_back(static_cast<int>(runs_.size()));
}

CanvasImage::~CanvasImage() {
  SDL_FreeSurface(pixels_);
}

void SoftwareCanvas::Copy(const CanvasImage& image, int x, int y, SdlBlend blend) const {
  SDL_Surface* source = image.pixels();
  SDL_Rect area = Clipped({x, y, source->w, source->h}, target_);
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    const Uint32* from = Row(source, ty - y);
    Uint32* to = Row(target_, ty);
    for (const CanvasImage::Run* run = image.RowBegin(ty - y); run != image.RowEnd(ty - y); ++run) {
      int begin = 0, end = 0;
      if (!Overlap(run->start + x, run->length, area.x, area.x + area.w, begin, end)) continue;
      if (run->opaque) {
        std::memcpy(to + begin, from + (begin - x), static_cast<size_t>(end - begin) * sizeof(Uint32));
        continue;
      }
      if (blend == SdlBlend::Blit)
        BlendRow<SdlBlend::Blit>(from + (begin - x), to + begin, end - begin);
      else
        BlendRow<SdlBlend::ScalingBlit>(from + (begin - x), to + begin, end - begin);
    }
  }
}

void SoftwareCanvas::Fill(const SDL_Rect& rect, SDL_Color color) const {
  SDL_Rect area = Clipped(rect, target_);
  if (area.w <= 0 || area.h <= 0 || color.a == 0) return;  // a clear fill leaves every pixel as it is
  FillColor c = FillColorOf(color);
  for (int ty = area.y; ty < area.y + area.h; ++ty) FillRow(Row(target_, ty) + area.x, area.w, c);
}

namespace {

// Three bands of a test image: an image of every alpha drawn 1:1, the same image drawn at twice its height,
// and fills of a few alphas, once through SDL's software renderer and once through the canvas (the doubled
// image from a copy scaled as the scaled copies are); true when every pixel agrees.
bool CompareWithSdl() {
  constexpr int kWidth = 256, kBand = 16;
  auto surface = [](int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, kWidth, height, 32, SDL_PIXELFORMAT_ARGB8888);
  };
  SDL_Surface* image = surface(kBand / 2);
  SDL_Surface* bySdl = surface(3 * kBand);
  SDL_Surface* byCanvas = surface(3 * kBand);
  SDL_Surface* doubled = surface(kBand);
  SDL_Surface* once = surface(kBand / 2);
  SDL_Renderer* renderer = bySdl ? SDL_CreateSoftwareRenderer(bySdl) : nullptr;
  if (!image || !byCanvas || !doubled || !once || !renderer) {
    if (renderer) SDL_DestroyRenderer(renderer);
    for (SDL_Surface* s : {image, bySdl, byCanvas, doubled, once}) SDL_FreeSurface(s);
    return false;
  }
  Uint32 seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int y = 0; y < image->h; ++y)
    for (int x = 0; x < kWidth; ++x) Row(image, y)[x] = static_cast<Uint32>(x) << 24 | (next() >> 8);
  for (int y = 0; y < bySdl->h; ++y)
    for (int x = 0; x < kWidth; ++x) Row(bySdl, y)[x] = Row(byCanvas, y)[x] = next();
  const SDL_Color fills[] = {{200, 40, 90, 0}, {15, 13, 26, 199}, {255, 255, 255, 1}, {90, 180, 20, 254}};
  auto fillBand = [&](int i) { return SDL_Rect{0, 2 * kBand + i * kBand / 4, kWidth, kBand / 4}; };

  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_Rect atOwnSize{0, 0, kWidth, kBand / 2}, atDouble{0, kBand, kWidth, kBand};
  SDL_RenderCopy(renderer, texture, nullptr, &atOwnSize);
  SDL_RenderCopy(renderer, texture, nullptr, &atDouble);
  for (int i = 0; i < 4; ++i) {
    SDL_Rect band = fillBand(i);
    SDL_SetRenderDrawColor(renderer, fills[i].r, fills[i].g, fills[i].b, fills[i].a);
    SDL_RenderFillRect(renderer, &band);
  }
  SDL_RenderFlush(renderer);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);

  SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(image, nullptr, once, nullptr);
  SDL_BlitScaled(image, nullptr, doubled, nullptr);
  SoftwareCanvas canvas(byCanvas);
  canvas.Copy(CanvasImage(once), 0, 0, SdlBlend::Blit);
  canvas.Copy(CanvasImage(doubled), 0, kBand, SdlBlend::ScalingBlit);
  for (int i = 0; i < 4; ++i) canvas.Fill(fillBand(i), fills[i]);
  bool same = true;
  for (int y = 0; y < bySdl->h && same; ++y)
    same = std::memcmp(Row(bySdl, y), Row(byCanvas, y), kWidth * sizeof(Uint32)) == 0;
  for (SDL_Surface* s : {image, bySdl, byCanvas}) SDL_FreeSurface(s);
  return same;
}

}  // namespace

bool SoftwareCanvas::BlendsLikeSdl() {
  static const bool same = CompareWithSdl();
  return same;
}

}  // namespace engine
