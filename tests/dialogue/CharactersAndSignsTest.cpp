// Typed text, talking characters, information signs and tutorial pictures.
#include <gtest/gtest.h>

#include "core/PlaySettings.h"
#include "dialogue/DialogueBox.h"
#include "dialogue/DialogueScene.h"
#include "dialogue/InformationSign.h"
#include "dialogue/TalkingGuySimple.h"
#include "dialogue/Tutorial.h"
#include "engine/object/Object.h"
#include "input/ControllerInput.h"

using namespace engine;

namespace dialogue_test {
namespace {

// Steps a small scene frame by frame and watches what the player would see: text growing in a box,
// a character's bubble, a sign's picture and a tutorial panel. The scene, the player, the frame
// length dt and helpers such as Step, StepFor and TextBox come from DialogueSceneTest. Components
// are added and set up first, then stepped, since their own start-up work needs a frame. Signs and
// characters react to where the player is placed, tutorial flags to a trigger call made by hand,
// and conversations to the raised up button.
class CharactersAndSignsTest : public DialogueSceneTest {
 protected:
  // Seconds of frames until the typer has shown everything.
  float TypingTime(TextTyper& typer, const std::string& message) {
    typer.Reset(message);
    float seconds = 0;
    // The limit of 60 seconds turns a typer that never finishes into a failed comparison instead
    // of a hanging test.
    while (typer.IsTyping() && seconds < 60) {
      Step();
      seconds += dt;
    }
    return seconds;
  }
  // Builds a template from JSON in memory. A failure is recorded with its first error but null is
  // still returned, so the caller must check. The caller also owns the result and has to keep it
  // while a component points to it.
  static std::unique_ptr<ObjectTemplate> Template(const nlohmann::json& data) {
    std::vector<std::string> errors;
    auto made = Templates::FromJson(data, "test.json", errors);
    EXPECT_TRUE(made) << (errors.empty() ? "" : errors.front());
    return made;
  }
};

TEST_F(CharactersAndSignsTest, TypingTakesAPausePerCharacterAndAFrameMoreWithBothSounds) {
  const AudioClip* blip = AudioLibrary::Get("button_click");
  ASSERT_NE(blip, nullptr);
  // Characters are counted as the reader sees them, not as bytes: the Japanese text has 8
  // characters but 24 bytes in UTF-8.
  struct Case {
    float pause;
    bool sounds;
    const char* message;
    int characters;
  } cases[] = {{0.05f, false, "Jump high!", 10}, {0.1f, false, "日本語のテキスト", 8}, {0.05f, true, "Wall jump", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TextTyper& typer = TextBox("Box", scene().CreateObject("Holder"));
    typer.letterPause = c.pause;
    // The extra frame per character is expected only when both sounds are set, which is why they
    // are set together.
    if (c.sounds) typer.typeSound1 = typer.typeSound2 = blip;
    Step();
    // The first character shows at once, each further one after its pause (and its frame).
    const float expected = float(c.characters - 1) * (c.pause + (c.sounds ? dt : 0));
    // Time passes in whole frames, so the measured sum may miss the exact figure by a little.
    EXPECT_NEAR(TypingTime(typer, c.message), expected, 2 * dt);
    EXPECT_EQ(Shown(typer), c.message);
  }
}

TEST_F(CharactersAndSignsTest, TypingNeverShowsHalfACharacterAndCanSkipToTheEnd) {
  TextTyper& typer = TextBox("Box", scene().CreateObject("Holder"));
  typer.letterPause = 0.05f;
  Step();
  // The three characters take 2, 2 and 3 bytes in UTF-8, so a typer that advanced by bytes would
  // show a broken character on some frame.
  typer.Reset("ÄÖ語");
  for (int frame = 0; frame < 20 && typer.IsTyping(); ++frame) {
    const std::string& shown = Shown(typer);
    EXPECT_TRUE(shown == "Ä" || shown == "ÄÖ" || shown == "ÄÖ語") << shown;
    Step();
  }
  typer.Reset("A long line that the player does not want to wait for.");
  typer.SkipToEnd();
  // Skipping takes effect at once, with no frame in between.
  EXPECT_FALSE(typer.IsTyping());
  EXPECT_EQ(Shown(typer), "A long line that the player does not want to wait for.");
}

TEST_F(CharactersAndSignsTest, TheTyperTypesWhatItsLabelHeldWhenGivenNoMessage) {
  auto& holder = scene().CreateObject("Holder");
  TextTyper& typer = TextBox("Box", holder);
  // The typer's own message stays empty; its first frame takes over the label's text as the
  // message and types it from the start.
  typer.gameObject().GetComponent<UiText>()->text = "Already here";
  typer.letterPause = 0.01f;
  Step();
  EXPECT_TRUE(typer.IsTyping());
  EXPECT_EQ(typer.message, "Already here");
  // Twelve characters with pauses of 0.01 seconds are done well within one second.
  StepFor(1);
  EXPECT_EQ(Shown(typer), "Already here");
}

TEST_F(CharactersAndSignsTest, ATalkingCharacterSaysALinePerActivationAndClosesOnTheThird) {
  auto& guy = scene().CreateObject("Elder");
  guy.SetPosition({4, 0.5f, 0});
  auto& icon = scene().CreateObject("ChatIcon", &guy);
  auto& talker = guy.AddComponent<TalkingGuySimple>();
  talker.Dialogue = {"Welcome, little blade.", "Jump twice to fly."};
  talker.chatIcon = &icon;
  // Keeps the character in place after the talk, so that it can be spoken to again below.
  talker.finishTalk = TalkingGuySimple::FinishTalk::Stand;
  Step();
  EXPECT_FALSE(talker._dialogueBox) << "nobody near";

  player->gameObject().SetPosition({3, 0.5f, 0});  // in reach: the first line comes by itself
  StepFor(0.5f);
  ASSERT_TRUE(talker._dialogueBox);
  EXPECT_EQ(talker._dialogueBox->DialogueText->text, "Welcome, little blade.");
  EXPECT_TRUE(GameManager::Instance->isInDialogue);
  EXPECT_FALSE(player->allowMoving());
  EXPECT_FALSE(icon.activeSelf());

  // Stands for the player's press. With two lines, the first activation shows line one, the second
  // line two, and the third finds no line left and closes.
  ControllerInput::pressUpButton.Raise();
  StepFor(0.6f);
  EXPECT_EQ(talker._dialogueBox->DialogueText->text, "Jump twice to fly.");

  ControllerInput::pressUpButton.Raise();
  StepFor(0.6f);
  EXPECT_FALSE(talker._dialogueBox) << "the bubble closes";
  EXPECT_TRUE(talker.isFinishedTalking());
  EXPECT_FALSE(GameManager::Instance->isInDialogue);
  EXPECT_TRUE(player->allowMoving());

  // This press falls in the rest period and must be ignored, not saved up for later.
  ControllerInput::pressUpButton.Raise();
  StepFor(0.5f);
  EXPECT_FALSE(talker._dialogueBox) << "resting for InactiveTime";
  // About 0.6 + 0.5 + 3 = 4.1 seconds have now passed since the closing press, which is longer
  // than the rest.
  StepFor(3);
  EXPECT_TRUE(icon.activeSelf()) << "ready to talk again";
  ControllerInput::pressUpButton.Raise();
  StepFor(0.5f);
  ASSERT_TRUE(talker._dialogueBox);
  // A new talk starts over from the first line.
  EXPECT_EQ(talker._dialogueBox->DialogueText->text, "Welcome, little blade.");
}

TEST_F(CharactersAndSignsTest, ACharacterWithNothingToSayDoesNotHoldThePlayer) {
  auto& guy = scene().CreateObject("Quiet");
  guy.SetPosition({1, 0.5f, 0});
  auto& talker = guy.AddComponent<TalkingGuySimple>();
  // The file does not exist, so there are no lines to load. The player stands within reach, and a
  // talk opened without lines would leave moving blocked.
  talker.dialogueFile = "no_such_file";
  talker.lines = "nobody";
  StepFor(0.5f);
  EXPECT_TRUE(Log::Contains("TalkingGuySimple on 'Quiet': dialogue/no_such_file.json: cannot be found"));
  EXPECT_FALSE(GameManager::Instance->isInDialogue);
  EXPECT_TRUE(player->allowMoving());
}

TEST_F(CharactersAndSignsTest, ADashSignRevealsTheDashButtonForGood) {
  // A router with a stand-in dash button, as the level's on-screen controls have.
  auto& canvas = scene().CreateObject("Controls");
  auto& dash = scene().CreateObject("Dash", &canvas);
  auto& input = canvas.AddComponent<ControllerInput>();
  input.btnDash = &dash;
  auto& o = scene().CreateObject("Sign");
  o.SetPosition({6, 0.5f, 0});
  auto& sign = o.AddComponent<InformationSign>();
  sign.activeButton = InformationSign::SetButton::Dash;
  sign.radius = 1.5f;
  auto& picture = o.AddComponent<SpriteRenderer>();
  sign.spriteRenderer = &picture;
  // One frame lets the sign hide the button and turn its picture fully transparent. The player is
  // still about 6 units away, well outside the radius of 1.5.
  Step();
  EXPECT_FALSE(dash.activeSelf()) << "hidden until the sign is read";
  EXPECT_EQ(picture.color.a, 0);

  player->gameObject().SetPosition({6, 0.5f, 0});
  // The picture fades, so the test waits long enough for alpha to reach exactly 1.
  StepFor(1.5f);
  EXPECT_TRUE(sign.isPlayerNear());
  EXPECT_TRUE(dash.activeSelf());
  EXPECT_FLOAT_EQ(picture.color.a, 1);

  // Now 12 units from the sign: the picture depends on the player being near, the button does not.
  player->gameObject().SetPosition({-6, 0.5f, 0});
  StepFor(0.5f);
  EXPECT_FALSE(sign.isPlayerNear());
  EXPECT_TRUE(dash.activeSelf()) << "the button stays";
  EXPECT_FLOAT_EQ(picture.color.a, 0);
}

TEST_F(CharactersAndSignsTest, ADartsSignHandsOutADartAtMostEverySpawnDelayAndOnlyOnceTaken) {
  auto darts = Template({{"name", "GivenDarts"},
                         {"components", {{{"type", "ItemType"}, {"itemType", "dart"}, {"amount", 3}}}}});
  ASSERT_TRUE(darts);
  auto& o = scene().CreateObject("Sign");
  o.SetPosition({0, 0.5f, 0});
  auto& sign = o.AddComponent<InformationSign>();
  sign.spawnItem = true;
  // The sign holds a plain pointer, so the template stays owned by this test for as long as the
  // sign is stepped.
  sign.item = darts.get();
  sign.spawnDelay = 2;
  auto given = [] { return FindObjectsOfType<ItemType>(); };
  StepFor(1.2f);  // the player stands at the sign from the start; the first check is after 1 second
  ASSERT_EQ(given().size(), 1u);
  player->gameObject().SetPosition({-10, 0.5f, 0});  // and walks off, leaving the darts lying
  StepFor(4);
  EXPECT_EQ(given().size(), 1u) << "no second one while the first lies there";

  // The pointer is fetched anew, and the Step that follows lets the removal take effect before
  // counting.
  Destroy(given().front()->gameObject());  // taken
  Step();
  StepFor(1);
  EXPECT_EQ(given().size(), 0u) << "not before the next check";
  // Checks fall at 1, 3, 5 and 7 seconds. The darts went at about 5.2, the count above was made at
  // about 6.2, and this wait passes 7, so one new item lies there although the player is far away.
  StepFor(1.1f);
  EXPECT_EQ(given().size(), 1u);
}

TEST_F(CharactersAndSignsTest, ATutorialPictureHoldsTheGameStillUntilClosed) {
  auto& panelHolder = scene().CreateObject("Tutorial");
  // The panel is a child of the object that carries Tutorial, so hiding the panel does not switch
  // off the component that has to open it again.
  auto& panel = scene().CreateObject("Panel", &panelHolder);
  auto& tutorial = panelHolder.AddComponent<Tutorial>();
  tutorial.Panel = &panel;
  tutorial.ImageTut = &panel.AddComponent<UiImage>();
  auto& flag = Pickup<TutorialFlag>({10, 0.5f});
  const Sprite* picture = reinterpret_cast<const Sprite*>(&flag);  // only compared, never drawn
  flag.tutorialSprite = picture;
  Step();
  EXPECT_FALSE(panel.activeSelf());

  flag.OnTriggerEnter2D(PlayerBody());
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(tutorial.ImageTut->sprite, picture);
  const Vec3 before = player->gameObject().position();
  // The jump is asked for while time is stopped; a second of frames must not turn it into
  // movement.
  player->Jump();
  StepFor(1);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(player->gameObject().position(), before) << "the game stands still";

  tutorial.Close();
  // The time scale is global, so closing has to set it back or the whole game would remain still.
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(panel.activeSelf());
  flag.OnTriggerEnter2D(PlayerBody());
  EXPECT_FALSE(panel.activeSelf()) << "a flag shows its picture once";
}

TEST_F(CharactersAndSignsTest, ATutorialPictureShowsTheControlsInUse) {
  auto& panelHolder = scene().CreateObject("Tutorial");
  auto& panel = scene().CreateObject("Panel", &panelHolder);
  auto& tutorial = panelHolder.AddComponent<Tutorial>();
  tutorial.Panel = &panel;
  tutorial.ImageTut = &panel.AddComponent<UiImage>();
  auto& flag = Pickup<TutorialFlag>({10, 0.5f});
  // Two different addresses are all that is needed to tell the pictures apart.
  const Sprite* keys = reinterpret_cast<const Sprite*>(&flag);  // only compared, never drawn
  const Sprite* touch = reinterpret_cast<const Sprite*>(&panel);
  flag.tutorialSprite = keys;
  Step();

  PlaySettings settings;
  settings.touchControls = TouchControls::Never;
  PlaySettings::Save(settings);
  // A flag without touchSprite falls back to tutorialSprite, so the second picture is optional.
  EXPECT_EQ(flag.Picture(), keys) << "no touch picture: the one picture shows whatever the controls";
  flag.touchSprite = touch;
  EXPECT_EQ(flag.Picture(), keys) << "keyboard and gamepad";
  settings.touchControls = TouchControls::Always;
  PlaySettings::Save(settings);
  // The picture is chosen when asked for, so a change of settings counts at once for a flag that
  // already exists.
  EXPECT_EQ(flag.Picture(), touch) << "the touch buttons show";

  flag.OnTriggerEnter2D(PlayerBody());
  EXPECT_EQ(tutorial.ImageTut->sprite, touch) << "the panel opens on the picture for the controls in use";
  tutorial.Close();
  // Saved settings outlast this scene, so the defaults are put back for later tests.
  PlaySettings::Save(PlaySettings{});
}

}  // namespace
}  // namespace dialogue_test
