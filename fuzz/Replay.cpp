// Replays kept fuzz inputs through their harnesses: every file in <folder>/<harness>/ except those listed
// in <folder>/pending.txt (inputs waiting for a fix elsewhere, one "harness/file" a line). A crash fails
// the test by ending the program; a clean pass prints how many inputs ran.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::map<std::string, fuzz::Entry> harnesses = {
      {"map", fuzz::FuzzMap},
      {"tiledata", fuzz::FuzzTileData},
      {"template", fuzz::FuzzTemplate},
      {"animator", fuzz::FuzzAnimator},
      {"input", fuzz::FuzzInput},
      {"physics_settings", fuzz::FuzzPhysicsSettings},
      {"store", fuzz::FuzzStore},
      {"dialogue", fuzz::FuzzDialogue},
      {"ads_settings", fuzz::FuzzAdsSettings},
      {"story", fuzz::FuzzStory},
  };
  fs::path folder = argv[1];
  std::set<std::string> pending;
  std::ifstream list(folder / "pending.txt");
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') pending.insert(line);

  int replayed = 0, skipped = 0;
  for (const auto& [name, entry] : harnesses) {
    std::error_code ec;
    if (!fs::is_directory(folder / name, ec)) continue;
    std::vector<fs::path> inputs;
    for (const auto& file : fs::directory_iterator(folder / name)) inputs.push_back(file.path());
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
      if (pending.count(name + "/" + input.filename().string())) {
        ++skipped;
        continue;
      }
      std::ifstream in(input, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::fprintf(stderr, "%s %s\n", name.c_str(), input.filename().c_str());
      entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  std::printf("replayed %d inputs (%d pending a fix elsewhere)\n", replayed, skipped);
  return 0;
}
