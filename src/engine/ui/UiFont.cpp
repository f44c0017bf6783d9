/*
 * Finds, opens and caches font faces by pixel size and weight. Get returns a cached face, or
 * starts the font library on first need, asks PathFor for the file and opens it. The cache owns
 * the faces, so SetPath and Shutdown invalidate the pointers handed out and raise the generation,
 * by which holders can notice.
 */
#include "engine/ui/UiFont.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

struct FontState {
  std::string regular, bold;  // from SetPath
  std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, FontCloser>> faces;
  // Each failure is logged once, though Get tries again on every call.
  std::set<std::string> reported;
  bool ttfStarted = false;
  unsigned generation = 1;
};

FontState& State() {
  static FontState state;
  return state;
}

std::string RegularPath() {
  if (!State().regular.empty()) return State().regular;
  if (const char* env = std::getenv("INKBLADE_FONT"); env && *env) return env;
  return kDefaultRegular;
}

// "fonts/Body.ttf" leads to "fonts/Body-Bold.ttf". With the error code, a failed check counts as
// no file instead of throwing.
std::string BoldSibling(const std::string& regular) {
  std::filesystem::path p(regular);
  std::filesystem::path bold = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
  std::error_code ec;
  return std::filesystem::exists(bold, ec) ? bold.string() : std::string();
}

bool StartTtf() {
  if (State().ttfStarted) return true;
  if (TTF_Init() != 0) {  // counted by the library: paired with the TTF_Quit of Shutdown
    if (State().reported.insert("TTF_Init").second)
      Log::Error(std::string("UiFont: cannot start the font library: ") + TTF_GetError());
    return false;
  }
  State().ttfStarted = true;
  return true;
}
}  // namespace

void UiFont::SetPath(const std::string& regularFile, const std::string& boldFile) {
  State().faces.clear();
  ++State().generation;
  // An empty name returns to INKBLADE_FONT or the default.
  State().regular = regularFile;
  State().bold = boldFile;
}

std::string UiFont::PathFor(bool bold) {
  std::string regular = RegularPath();
  if (!bold) return regular;
  if (!State().bold.empty()) return State().bold;
  if (regular == kDefaultRegular) return kDefaultBold;
  std::string sibling = BoldSibling(regular);
  return sibling.empty() ? regular : sibling;
}

TTF_Font* UiFont::Get(int pixelSize, bool bold) {
  // Sizes of zero or below share the face of size 1.
  if (pixelSize < 1) pixelSize = 1;
  auto key = std::make_pair(pixelSize, bold);
  auto& faces = State().faces;
  if (auto it = faces.find(key); it != faces.end()) return it->second.get();
  if (!StartTtf()) return nullptr;
  std::string path = PathFor(bold);
  TTF_Font* face = TTF_OpenFont(path.c_str(), pixelSize);
  if (!face) {
    if (State().reported.insert(path).second)
      Log::Error("UiFont: cannot open font '" + path +
                 "' (set INKBLADE_FONT to a .ttf file): " + TTF_GetError());
    return nullptr;
  }
  // PathFor gave back the regular file, so the bold look is made by style. The face has its own
  // key, which leaves the plain one untouched.
  if (bold && path == RegularPath()) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
  faces.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(face));
  return face;
}

unsigned UiFont::Generation() {
  return State().generation;
}

void UiFont::Shutdown() {
  // Faces must be closed before TTF_Quit. A later Get starts the library again.
  State().faces.clear();
  ++State().generation;
  if (State().ttfStarted) {
    TTF_Quit();
    State().ttfStarted = false;
  }
}

}  // namespace engine
