// The game program knows every component type the sources declare, whichever library declares it: a
// registration the linker dropped would leave data naming that type unloadable in the game alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support/RunGame.h"

namespace {
std::set<std::string> DeclaredInSources() {
  std::set<std::string> names;
  const std::regex declaration(R"(^INKBLADE_COMPONENT\(([A-Za-z_:0-9]+)\))");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(INKBLADE_SOURCES)) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, declaration)) {
        std::string name = m[1];
        if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
        names.insert(name);
      }
    }
  }
  return names;
}
}  // namespace

TEST(RegisteredTypesTest, TheGameKnowsEveryDeclaredType) {
  auto dir = testing_support::TempDir("types");
  auto run = testing_support::RunGame({"--list-types"}, dir, false);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::set<std::string> known;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) known.insert(line);
  auto declared = DeclaredInSources();
  ASSERT_GT(declared.size(), 50u) << "the source scan found too little to mean anything";
  for (const auto& name : declared) EXPECT_TRUE(known.count(name)) << "the game binary does not know " << name;
}
