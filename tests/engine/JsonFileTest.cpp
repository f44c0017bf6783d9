// Reading data files as JSON: every fault becomes one message with the file, line and column, and no
// exception or deep recursion escapes to the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/base/JsonFile.h"

namespace engine {
namespace {

// Expected texts are matched as prefixes, so the JSON library's wording after them may vary. The
// two deeply nested cases carry no line and column, since the depth refusal names just the file.
TEST(JsonFile, FaultsNameTheFileLineAndColumn) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // The column is that of the last character read: in {"a": 1e390} the number fills columns 7 to
  // 11, so 11 is named. Empty text has read nothing and gives column 0.
  const Case cases[] = {
      {"{\"a\": 1e390}", "data.json:1:11: not valid JSON: number overflow parsing '1e390'"},
      {"{\"a\": -1e400}", "data.json:1:12: not valid JSON: number overflow parsing '-1e400'"},
      {"{\"a\": 1,\n \"b\": }", "data.json:2:7: not valid JSON: syntax error while parsing value"},
      {"", "data.json:1:0: not valid JSON: syntax error while parsing value - unexpected end of input"},
      {"{} {}", "data.json:1:4: not valid JSON: syntax error while parsing value - unexpected '{'"},
      {"\"\xff\"", "data.json:1:2: not valid JSON: syntax error while parsing value - invalid string"},
      {std::string(100000, '['), "data.json: not valid JSON: nested deeper than 512 levels"},
      {"{\"k\": " + std::string(5000, '[') + "}", "data.json: not valid JSON: nested deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseJson(c.text, "data.json", error)) << c.expected;
    // Searching backwards from position 0 can match at the start alone, so a result of 0 means the
    // message begins with the expected text.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

TEST(JsonFile, ALongTokenIsCutInTheMessage) {
  std::string error;
  // The string is not closed, so the whole text is one bad token that the message would otherwise
  // quote in full.
  EXPECT_FALSE(ParseJson("[\"" + std::string(100000, 'A'), "data.json", error));
  EXPECT_LT(error.size(), 300u) << error;
  EXPECT_NE(error.find("AAAA..."), std::string::npos) << error;
}

TEST(JsonFile, ReadsDataWithCommentsUpToTheDepthLimit) {
  std::string error;
  // The comments stand before and after the value, and both must be skipped.
  auto data = ParseJson("// a note\n{\"a\": [1, 2.5, \"x\", null, true], \"b\": {\"c\": {}} /* end */}",
                        "d.json", error);
  ASSERT_TRUE(data) << error;
  // The plain library parser refuses comments by default, so the expected value is built from the
  // same data without them.
  EXPECT_EQ(*data, nlohmann::json::parse(R"({"a": [1, 2.5, "x", null, true], "b": {"c": {}}})"));
  std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(ParseJson(deepest, "d.json", error)) << error;
  EXPECT_TRUE(ParseJson("{\"a\": 1, \"a\": 2}", "d.json", error)->at("a") == 2)
      << "the last of a repeated key";
}

TEST(JsonFile, AReadersSlipOnOddDataRefusesTheFileInsteadOfEndingTheGame) {
  nlohmann::json data = {{"name", 5}};
  std::string error;
  // The lambda returns an optional, which leaves room for an empty result once the type error has
  // been caught.
  auto name =
      CatchJsonErrors("t.json", error, [&] { return std::optional(data["name"].get<std::string>()); });
  EXPECT_FALSE(name);
  EXPECT_EQ(error.rfind("t.json: [json.exception.type_error.302] type must be string, but is number", 0), 0u)
      << error;
  EXPECT_EQ(CatchJsonErrors("t.json", error, [&] { return data["name"].get<int>(); }), 5);
}

TEST(JsonFile, AMissingFileOrAFolderIsReported) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / "inkblade_jsonfile_test";
  fs::create_directories(folder);
  std::string error;
  // The last argument is the name the message opens with, so the temporary path stays out of it.
  EXPECT_FALSE(ReadJsonFile(folder / "none.json", error, "none.json"));
  EXPECT_EQ(error, "none.json: cannot be read");
  EXPECT_FALSE(ReadJsonFile(folder, error, "folder"));
  EXPECT_EQ(error, "folder: is a folder, not a file");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(folder / "ok.json") << "[1]";
  EXPECT_TRUE(ReadJsonFile(folder / "ok.json", error));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
