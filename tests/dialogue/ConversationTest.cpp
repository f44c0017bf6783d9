// Conversations: the dialogue files they are read from, the panel's lines and portraits, and the
// trigger that starts them and hands out the key at the end.
#include <gtest/gtest.h>

#include <fstream>

#include "dialogue/DialogUITrigger.h"
#include "dialogue/Dialogs.h"
#include "dialogue/DialogueScene.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "dialogue/InformationSign.h"
#include "dialogue/TalkingGuySimple.h"
#include "world/KeyItem.h"

using namespace engine;

namespace dialogue_test {
namespace {

// Covers conversations from file to screen: dialogue files are parsed into lines, a trigger hands
// its lines to the DialogManager panel, and taps on Next carry the talk to its end. Scene tests
// build their lines in code, start the talk by calling the trigger's handler and step a frame
// before looking. File tests write a JSON file into a temporary resource root and read it back,
// either directly or through a component's DataProblem. While a talk runs the player may not move,
// and its end is where the key is given or the level finished.
std::vector<Dialogs> Lines(std::initializer_list<std::pair<bool, const char*>> lines) {
  std::vector<Dialogs> out;
  // Filled by position, so the values must follow the field order of Dialogs: the third is the
  // left speaker flag and the fourth the text. The pointers stay null because these tests need no
  // pictures.
  for (auto [left, text] : lines) out.push_back({nullptr, nullptr, left, text, nullptr});
  return out;
}

class ConversationTest : public DialogueSceneTest {
 protected:
  // Makes a trigger with its first conversation and the one for later visits. The second list may
  // be left empty when the talk happens once.
  DialogUITrigger& Trigger(std::vector<Dialogs> first, std::vector<Dialogs> again = {}) {
    auto& o = scene().CreateObject("Trigger");
    o.SetPosition({3, 1, 0});
    auto& t = o.AddComponent<DialogUITrigger>();
    t.dialogs = std::move(first);
    t.talkAgainDialogs = std::move(again);
    return t;
  }
  // The player walks into the trigger (the physics contact is what the trigger hears).
  void Enter(DialogUITrigger& t) {
    t.OnTriggerEnter2D(PlayerBody());
    Step();
  }
  // Taps Next on each fully typed line until the panel closes; returns the taps it took.
  int NextUntilClosed(DialogManager& panel) {
    int taps = 0;
    // The limit of 50 taps makes a panel that never closes fail on the count instead of looping
    // forever.
    while (panel.isWorking && taps < 50) {
      // Next on a half-typed line only completes that line. Skipping first makes one tap equal one
      // line, so the returned number is the number of lines.
      if (panel.currentDialogue) panel.currentDialogue->SkipToEnd();
      panel.Next();
      ++taps;
      Step();
    }
    return taps;
  }
};

TEST_F(ConversationTest, AConversationHappensOnceUnlessItCanBeHadAgain) {
  for (bool canTalkAgain : {false, true}) {
    SCOPED_TRACE(canTalkAgain ? "canTalkAgain" : "once");
    DialogManager& panel = Panel();
    DialogUITrigger& trigger = Trigger(Lines({{true, "First"}, {false, "Talk"}}), Lines({{true, "Again"}}));
    // Set before the first frame, as the rest of the trigger's data is.
    trigger.canTalkAgain = canTalkAgain;
    Step();
    EXPECT_FALSE(panel.Panel->activeSelf()) << "the panel waits hidden";

    Enter(trigger);
    ASSERT_TRUE(panel.isWorking);
    EXPECT_TRUE(panel.Panel->activeSelf());
    EXPECT_EQ(panel.totalDialogs, 2);
    EXPECT_FALSE(player->allowMoving()) << "the player stands still while talking";
    // The first tap moves on to the second line and the second tap closes the panel.
    EXPECT_EQ(NextUntilClosed(panel), 2);
    EXPECT_TRUE(player->allowMoving());
    EXPECT_EQ(GameManager::Instance->State, GameState::Playing);
    EXPECT_TRUE(trigger.isTakingFinish);

    // Entering again opens the second list, with its single line, if canTalkAgain is set;
    // otherwise the panel stays closed.
    Enter(trigger);
    EXPECT_EQ(panel.isWorking, canTalkAgain);
    if (canTalkAgain) {
      EXPECT_EQ(panel.totalDialogs, 1);
      panel.LeftDialog->SkipToEnd();
      EXPECT_EQ(Shown(*panel.LeftDialog), "Again");
    }
    // Both cases share one scene, so the panel and trigger of this round are removed, and a frame
    // stepped, before the next pair is made.
    Destroy(panel.gameObject());
    Destroy(trigger.gameObject());
    Step();
  }
}

TEST_F(ConversationTest, NextOnTheLastLineClosesThePanelAndGivesTheKeyOnce) {
  DialogManager& panel = Panel();
  std::vector<std::string> errors;
  auto key = Templates::FromJson({{"name", "GivenKey"}, {"components", {{{"type", "KeyItem"}}}}},
                                      "GivenKey.json", errors);
  // The trigger gets a plain pointer to this template below, so the test has to own it until the
  // talks are over.
  ASSERT_TRUE(key);
  DialogUITrigger& trigger = Trigger(Lines({{true, "Take this."}}), Lines({{true, "Good luck."}}));
  trigger.givePlayerAKey = true;
  trigger.canTalkAgain = true;
  trigger.keyItem = key.get();
  Step();
  // Counts the key objects in the scene, which shows both that one was made and that no second one
  // follows.
  auto keys = [] { return int(FindObjectsOfType<KeyItem>().size()); };

  Enter(trigger);
  panel.Next();  // the line is still being typed: the first tap shows all of it
  EXPECT_TRUE(panel.isWorking);
  EXPECT_EQ(keys(), 0);
  panel.Next();
  EXPECT_FALSE(panel.isWorking);
  EXPECT_FALSE(panel.Panel->activeSelf());
  EXPECT_EQ(keys(), 1);

  // givePlayerAKey is still set for this second talk, so the unchanged count comes from the
  // trigger remembering that it gave the key.
  Enter(trigger);
  EXPECT_EQ(NextUntilClosed(panel), 1);
  EXPECT_EQ(keys(), 1) << "the key is given once";
}

TEST_F(ConversationTest, TheSpeakersTextBoxShowsAndTheSilentPortraitIsDimmed) {
  DialogManager& panel = Panel();
  DialogUITrigger& trigger = Trigger(Lines({{true, "Left speaks"}, {false, "Right answers"}}));
  Step();
  Enter(trigger);
  const Color white{1, 1, 1, 1};
  EXPECT_TRUE(panel.LeftDialog->gameObject().activeSelf());
  EXPECT_FALSE(panel.RightDialog->gameObject().activeSelf());
  // The left side speaks first, so the right portrait takes colorNoTalk while the left one keeps
  // its full colour.
  EXPECT_EQ(panel.rightIconImage->color, panel.colorNoTalk);
  EXPECT_EQ(panel.leftIconImage->color, white);

  // Needed so that the tap below goes to the next line instead of finishing this one.
  panel.LeftDialog->SkipToEnd();
  panel.Next();
  EXPECT_FALSE(panel.LeftDialog->gameObject().activeSelf());
  EXPECT_TRUE(panel.RightDialog->gameObject().activeSelf());
  EXPECT_EQ(panel.leftIconImage->color, panel.colorNoTalk);
  EXPECT_EQ(panel.rightIconImage->color, white);
}

TEST_F(ConversationTest, AConversationThatFinishesTheLevelFinishesItAfterTheLastLine) {
  DialogManager& panel = Panel();
  DialogUITrigger& trigger = Trigger(Lines({{false, "The end."}}));
  trigger.isFinishLevel = true;
  // Combined with isFinishLevel on purpose: the trigger switches itself off, yet the work at the
  // end of the talk must still be done.
  trigger.disableWhenDone = true;
  Step();
  Enter(trigger);
  EXPECT_EQ(GameManager::Instance->State, GameState::Waiting) << "no moves or attacks while talking";
  // Finish must replace Waiting here; an ordinary conversation goes back to Playing instead.
  NextUntilClosed(panel);
  EXPECT_EQ(GameManager::Instance->State, GameState::Finish);
  EXPECT_FALSE(trigger.gameObject().activeSelf()) << "disableWhenDone";
  EXPECT_TRUE(player->allowMoving()) << "the end of the talk ran before the trigger went away";
}

// ---- dialogue files ----

class DialogueFileTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The name holds only the process id, so tests in one process reuse the path one after another
    // and rely on TearDown to empty it.
    dir_ = std::filesystem::temp_directory_path() / ("inkblade-dialogue-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "dialogue");
    // The temporary root supplies test.json, and the game's assets stay available as the second
    // root.
    Resources::SetRoots({dir_, std::filesystem::path(INKBLADE_ASSETS)});
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    // Resource roots are shared by the process, so the deleted directory must not stay among them.
    Resources::SetRoots({std::filesystem::path(INKBLADE_ASSETS)});
    WorldTest::TearDown();
  }
  // Replaces the previous file. The stream is a temporary that closes at the end of the statement,
  // so the text is fully on disk before a test reads it.
  void Write(const std::string& text) { std::ofstream(dir_ / "dialogue" / "test.json") << text; }
  std::filesystem::path dir_;
};

TEST_F(DialogueFileTest, ReadsAConversationAndTheLinesOfACharacter) {
  Write(R"({"conversations": {"hello": [{"speaker": "right", "text": "こんにちは, friend"},
                                         {"text": "Hi"}]},
            "lines": {"elder": ["One", "Two"]}})");
  std::string error;
  // The result tests false on failure and the reason is put into error, which is why the asserts
  // print it.
  auto talk = dialogue_file::Conversation("test", "hello", error);
  ASSERT_TRUE(talk) << error;
  ASSERT_EQ(talk->size(), 2u);
  EXPECT_EQ((*talk)[0].messages, "こんにちは, friend");
  EXPECT_FALSE((*talk)[0].isLeftFirst);
  EXPECT_TRUE((*talk)[1].isLeftFirst) << "the left speaker is the default";
  auto lines = dialogue_file::Lines("test", "elder", error);
  ASSERT_TRUE(lines) << error;
  EXPECT_EQ(*lines, (std::vector<std::string>{"One", "Two"}));
}

TEST_F(DialogueFileTest, AFaultNamesTheFileTheConversationTheLineAndTheField) {
  struct Case {
    const char* file;
    const char* name;
    const char* expected;
  } cases[] = {
      {R"({"conversations": {"hello": [{"text": "ok"}, {"speaker": "left"}]}})", "hello",
       "dialogue/test.json: conversation 'hello' line 2: missing field 'text'"},
      {R"({"conversations": {"hello": [{"text": "ok", "speaker": "up"}]}})", "hello", "field 'speaker'"},
      {R"({"conversations": {"hello": [{"text": "ok", "speaker": 5}]}})", "hello",
       "dialogue/test.json: conversation 'hello' line 1: field 'speaker' is 5, not \"left\" or \"right\""},
      {R"({"conversations": {"hello": [{"text": "ok", "left": "no_such_sheet:face"}]}})", "hello",
       "line 1: field 'left'"},
      {R"({"conversations": {}})", "hello", "dialogue/test.json: no conversations entry 'hello'"},
      {R"({"conversations": {"hello": []}})", "hello", "must be a list of lines"},
      {R"({"conversations": )", "hello", "dialogue/test.json:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file);
    // Fresh for each row, so a message from the row before cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(dialogue_file::Conversation("test", c.name, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::string error;
  // A name that climbs out of the dialogue folder gives no conversation, and neither does a file
  // that is not there.
  EXPECT_FALSE(dialogue_file::Conversation("../escape", "hello", error));
  EXPECT_FALSE(dialogue_file::Conversation("missing", "hello", error));
  EXPECT_NE(error.find("dialogue/missing.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace dialogue_test

namespace dialogue_test {
namespace {

TEST_F(DialogueFileTest, TheLevelCheckerNamesADialogueThatCannotBeRead) {
  // One conversation and one character entry exist, so each component below can first be shown as
  // correct and then pointed at a missing name.
  Write(R"({"conversations": {"hello": [{"text": "Hi"}]}, "lines": {"elder": ["One"]}})");
  auto& o = scene().CreateObject("Zone");
  auto& trigger = o.AddComponent<DialogUITrigger>();
  trigger.dialogueFile = "test";
  trigger.conversation = "hello";
  // An empty text means no problem was found; otherwise the message starts with the component and
  // the field at fault.
  EXPECT_EQ(trigger.DataProblem(), "");
  // The first conversation still reads well, so this shows that the one for later visits is
  // checked separately.
  trigger.talkAgainConversation = "again";
  EXPECT_EQ(trigger.DataProblem(), "DialogUITrigger.talkAgainConversation: dialogue/test.json: no conversations entry 'again'");

  auto& talker = scene().CreateObject("Elder").AddComponent<TalkingGuySimple>();
  talker.dialogueFile = "test";
  talker.lines = "elder";
  EXPECT_EQ(talker.DataProblem(), "");
  talker.lines = "nobody";
  EXPECT_EQ(talker.DataProblem(), "TalkingGuySimple.lines: dialogue/test.json: no lines entry 'nobody'");

  auto& sign = scene().CreateObject("Sign").AddComponent<InformationSign>();
  // The item pointer is left null, a fault that can be told from the sign's own fields without
  // reading a file.
  sign.spawnItem = true;
  EXPECT_EQ(sign.DataProblem(), "InformationSign.item: spawnItem needs an item to hand out");
}

}  // namespace
}  // namespace dialogue_test
