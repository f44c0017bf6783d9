// The game program knows every component type the sources declare, whichever library declares it: a
// registration the linker dropped would leave data naming that type unloadable in the game alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/object/TypeRegistry.h"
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
  for (const auto& name : declared)
    EXPECT_TRUE(known.count(name)) << "the game binary does not know " << name;
}

// A call by name written in the code (a message, a delayed call) that no type publishes reaches nothing,
// silently: every such name must be an operation of some registered type.
TEST(RegisteredTypesTest, EveryOperationNamedInTheCodeIsPublished) {
  std::set<std::string> published;
  for (const auto* type : engine::TypeRegistry::All())
    for (const auto& op : type->operations) published.insert(op.name);
  const std::regex call(
      R"((SendMessage|CallOperation|Invoke|InvokeRepeating|CancelInvoke|IsInvoking)\("([A-Za-z_0-9]+)\")");
  int calls = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(INKBLADE_SOURCES)) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it, ++calls)
      EXPECT_TRUE(published.count((*it)[2]))
          << entry.path().filename().string() << " calls '" << (*it)[2] << "', which no type publishes";
  }
  EXPECT_GT(calls, 5) << "the source scan found too little to mean anything";
}
