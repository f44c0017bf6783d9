/*
 * Renders JSON sound descriptions through Synth and judges the result by measuring its samples.
 * RenderOk and RenderError wrap the call for descriptions that must work or must fail, and Sine
 * and Music build the small descriptions that the cases vary. Rms, Peak and Crossings then turn a
 * range of samples into loudness, height and pitch. Sample positions in the tests count 44100 to
 * the second, so 22050 stands for half a second. The last tests read the sounds in the asset
 * folder and hold them to limits on length, loudness, clipping and loop joins.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/Synth.h"

namespace engine {
namespace {

using nlohmann::json;

// A failed render is recorded with its error text, and an empty sound is returned so that the
// caller can go on measuring without touching an empty optional.
RenderedSound RenderOk(const json& description) {
  std::string error;
  auto sound = Synth::Render(description, error, "test.json");
  EXPECT_TRUE(sound.has_value()) << error;
  return sound ? *sound : RenderedSound{};
}

// The description must fail; a success is reported along with the JSON that caused it. The error
// text goes back to the caller for checking.
std::string RenderError(const json& description) {
  std::string error;
  auto sound = Synth::Render(description, error, "test.json");
  EXPECT_FALSE(sound.has_value()) << "rendered a bad description: " << description.dump();
  return error;
}

// Root mean square of the samples in 0..1.
double Rms(const std::vector<int16_t>& samples, size_t begin = 0, size_t end = SIZE_MAX) {
  // The default end is clamped to the sample count, so leaving it out means the whole clip.
  end = std::min(end, samples.size());
  // An empty range counts as silence, which also avoids dividing by zero below.
  if (begin >= end) return 0;
  double sum = 0;
  // Dividing by 32768 maps 16-bit samples to -1 up to just under 1, so thresholds in the tests
  // read as fractions of full scale.
  for (size_t i = begin; i < end; ++i) sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
  return std::sqrt(sum / double(end - begin));
}

// The largest distance from zero, in raw sample units. Each sample is widened to int first, since
// the magnitude of -32768 does not fit in 16 bits.
int Peak(const std::vector<int16_t>& samples, size_t begin = 0, size_t end = SIZE_MAX) {
  int peak = 0;
  for (size_t i = begin; i < std::min(end, samples.size()); ++i)
    peak = std::max(peak, std::abs(int(samples[i])));
  return peak;
}

// Upward zero crossings between two sample indices: the frequency of a clean tone times the time.
int Crossings(const std::vector<int16_t>& samples, size_t begin, size_t end) {
  int count = 0;
  // Each sample is compared with the one before it, hence the start at begin + 1. A cycle rises
  // through zero once, so one second of 440 Hz counts about 440, give or take one at the ends.
  for (size_t i = begin + 1; i < std::min(end, samples.size()); ++i)
    if (samples[i - 1] < 0 && samples[i] >= 0) ++count;
  return count;
}

// Volume and envelope are left out, so a voice made here has the defaults of Synth until a test
// adds its own.
json Sine(double frequency, double duration, double start = 0) {
  return {{"waveform", "sine"}, {"frequency", frequency}, {"duration", duration}, {"start", start}};
}

// Wraps the tracks with one square instrument called lead. The loop default matters: looping
// pieces must have tracks of equal length, so a test with unequal tracks passes false.
json Music(json tracks, double tempo = 120, bool loop = true) {
  return {{"music",
           {{"tempo", tempo},
            {"loop", loop},
            {"instruments", {{"lead", {{"waveform", "square"}}}}},
            {"tracks", tracks}}}};
}

// ---- lengths ------------------------------------------------------------------------------

struct LengthCase {
  const char* what;
  json description;
  // The exact number of samples expected, not a rounded length in seconds.
  size_t samples;
};

TEST(SynthTest, ClipsLastAsLongAsTheirDescription) {
  // The late voice ends at 0.1 + 0.2 s, which is 13230 samples. At tempo 60 a step lasts 1/4 s, so
  // four steps give 44100. At tempo 150 it lasts 0.1 s, and three rounds of a two-step riff give
  // 0.6 s or 26460. In the last case the 2 s voice outlasts one second of music.
  const LengthCase cases[] = {
      {"one voice", {{"voices", {Sine(440, 0.25)}}}, 11025},
      {"late voice sets the end", {{"voices", {Sine(440, 0.05), Sine(660, 0.2, 0.1)}}}, 13230},
      {"other sample rate", {{"sampleRate", 22050}, {"voices", {Sine(440, 1.0)}}}, 22050},
      // 120 BPM, 4 steps a beat: a step is 1/8 s.
      {"music: sum of note lengths", Music({{{"instrument", "lead"}, {"notes", "C4 4, r 4"}}}), 44100},
      {"music: bars as a list", Music({{{"instrument", "lead"}, {"notes", {"C4 4, E4 4", "G4 8"}}}}), 88200},
      {"music: longest track",
       Music({{{"instrument", "lead"}, {"notes", "C4 8"}}, {{"instrument", "lead"}, {"notes", "C5 16"}}}, 120,
             false),
       88200},
      {"music: tempo", Music({{{"instrument", "lead"}, {"notes", "C4 4"}}}, 60), 44100},
      {"music: repeated pattern", json::parse(R"({"music": {"tempo": 150, "patterns": {"riff": "C4 1, r 1"},
                    "tracks": [{"instrument": {"waveform": "triangle"}, "notes": "@riff x3"}]}})"),
       26460},
      {"music and voices: the longer wins", json::parse(R"({
         "voices": [{"waveform": "sine", "frequency": 440, "duration": 2}],
         "music": {"tempo": 120, "tracks": [{"instrument": {"waveform": "saw"}, "notes": "A3 8"}]}})"),
       88200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RenderOk(c.description).samples.size(), c.samples);
  }
}

TEST(SynthTest, NonLoopingMusicKeepsItsEchoTail) {
  // Four steps at 120 BPM put the end of the note at 0.5 s, sample 22050. Sound after that point
  // can only come from the echo, which repeats the note 0.25 s later.
  json description =
      Music({{{"instrument", "lead"}, {"notes", "C5 4"}, {"echo", {{"delay", 0.25}, {"feedback", 0.5}}}}},
            120, false);
  auto sound = RenderOk(description);
  // The clip has to reach past the note before the range after it means anything, so the test
  // stops here if the tail was cut.
  ASSERT_GT(sound.samples.size(), 22050u);
  EXPECT_GT(Rms(sound.samples, 22050, 22050 + 11025), 0.01) << "the first echo, after the note, is missing";
}

TEST(SynthTest, LoopingMusicWrapsEchoesIntoItsStart) {
  // The only note is at the end; its echo must be heard at the start of the next pass.
  json description = Music(
      {{{"instrument", "lead"}, {"notes", "r 12, C5 4"}, {"echo", {{"delay", 0.1}, {"feedback", 0.4}}}}});
  auto sound = RenderOk(description);
  EXPECT_TRUE(sound.loop);
  // The tail must be folded into the loop and not added to it, so the length stays at 16 steps.
  ASSERT_EQ(sound.samples.size(), 88200u);
  EXPECT_GT(Rms(sound.samples, 0, 8820), 0.01);
  // From sample 30000, about 0.68 s into the loop, just the seventh and later echoes are left, at
  // 0.4 to the seventh power or under 0.2 percent of the note.
  EXPECT_LT(Rms(sound.samples, 30000, 60000), 0.01) << "the middle of the loop should have died away";
}

TEST(SynthTest, SameDescriptionGivesSameSamples) {
  // Noise is the voice that could differ between two renders, so it is part of the description;
  // its random values must come from the description and not from outside.
  json description = {{"voices", {{{"waveform", "noise"}, {"duration", 0.1}}, Sine(300, 0.1)}}};
  EXPECT_EQ(RenderOk(description).samples, RenderOk(description).samples);
}

// ---- what the samples sound like -------------------------------------------------------------

TEST(SynthTest, ToneHasTheAskedPitch) {
  // The frequency is given as a note name here and as a number for the triangle, so both forms are
  // covered.
  auto a4 = RenderOk({{"voices", {{{"waveform", "sine"}, {"frequency", "A4"}, {"duration", 1.0}}}}});
  EXPECT_NEAR(Crossings(a4.samples, 0, 44100), 440, 2);
  auto triangle = RenderOk({{"voices", {{{"waveform", "triangle"}, {"frequency", 220}, {"duration", 1.0}}}}});
  EXPECT_NEAR(Crossings(triangle.samples, 0, 44100), 220, 2);
}

TEST(SynthTest, SlideGlidesBetweenItsEnds) {
  // 200 -> 800 Hz over one second; cycles counted over the first, middle and last tenth.
  struct Case {
    const char* curve;
    int first, middle, last;
  };
  // Counts are the average frequency times 0.1 s. Linear passes 230, 500 and 770 Hz at the centres
  // of the three windows, giving 23, 50 and 77. Exponential follows 200 times 4 to the power t,
  // about 214, 400 and 746 Hz, giving 21, 40 and 75.
  for (const Case& c : {Case{"linear", 23, 50, 77}, Case{"exponential", 21, 40, 75}}) {
    SCOPED_TRACE(c.curve);
    json voice = Sine(200, 1.0);
    voice["slide"] = {{"to", 800}, {"curve", c.curve}};
    auto sound = RenderOk({{"voices", {voice}}});
    EXPECT_NEAR(Crossings(sound.samples, 0, 4410), c.first, 2);
    // The middle window runs from 0.45 s to 0.55 s, so it is centred on the half of the slide,
    // where the two curves differ most clearly.
    EXPECT_NEAR(Crossings(sound.samples, 19845, 24255), c.middle, 2);
    EXPECT_NEAR(Crossings(sound.samples, 39690, 44100), c.last, 2);
  }
}

TEST(SynthTest, SlideBySemitonesFollowsTheNote) {
  json voice = Sine(220, 1.0);
  // Twelve semitones double the 220 Hz, and the slide is over at 0.5 s. The count starts at 0.6 s,
  // and 0.4 s of 440 Hz makes 176 cycles.
  voice["slide"] = {{"semitones", 12}, {"time", 0.5}};
  auto sound = RenderOk({{"voices", {voice}}});
  EXPECT_NEAR(Crossings(sound.samples, 26460, 44100), 176, 3) << "an octave up after the slide time";
}

TEST(SynthTest, NoteNames) {
  EXPECT_NEAR(*Synth::NoteFrequency("A4"), 440.0, 1e-9);
  // C4 lies nine semitones under A4: 440 times 2 to the power -9/12 is 261.6256.
  EXPECT_NEAR(*Synth::NoteFrequency("C4"), 261.6256, 1e-3);
  EXPECT_NEAR(*Synth::NoteFrequency("A0"), 27.5, 1e-9);
  // A flat and the sharp of the note below name the same pitch, so the two spellings must agree.
  EXPECT_NEAR(*Synth::NoteFrequency("Bb3"), *Synth::NoteFrequency("A#3"), 1e-9);
  EXPECT_NEAR(*Synth::NoteFrequency("C#5") * std::pow(2.0, -1.0 / 12), *Synth::NoteFrequency("C5"), 1e-9);
  // A name needs a letter from A to G, at most one accidental and an octave of one digit. The rest
  // sign r belongs to the note lists and is no pitch.
  for (const char* bad : {"H4", "A", "4", "A#", "Cx4", "A44", "", "r"})
    EXPECT_FALSE(Synth::NoteFrequency(bad)) << bad;
}

TEST(SynthTest, EnvelopeShapesTheVolume) {
  // At 441 Hz a cycle is exactly 100 samples, so each of the later windows holds whole cycles and
  // therefore a crest for Peak to find.
  json voice = Sine(441, 1.0);
  voice["volume"] = 0.8;
  // In samples: the attack ends at 4410, the decay at 8820, the release starts at 30870 and ends
  // at 44100. The windows below are placed by these points.
  voice["envelope"] = {{"attack", 0.1}, {"decay", 0.1}, {"sustain", 0.5}, {"release", 0.3}};
  auto sound = RenderOk({{"voices", {voice}}});
  const auto& s = sound.samples;
  // After 88 samples a straight rise to 0.8 has reached about 0.016, still under the limit of
  // 0.02.
  EXPECT_LT(Peak(s, 0, 88), 0.02 * 32768) << "attack starts from silence";
  EXPECT_NEAR(Peak(s, 4200, 4700), 0.8 * 32767, 400) << "attack peaks at the voice volume";
  // Sustain is a share of the voice volume and not of full scale: 0.5 times 0.8 gives 0.4.
  EXPECT_NEAR(Peak(s, 15000, 26000), 0.4 * 32767, 300) << "sustain at half the volume";
  EXPECT_LT(Peak(s, 43900, 44100), 0.01 * 32768) << "release ends in silence at the end of the duration";
}

TEST(SynthTest, LoudMixIsScaledDownNotClipped) {
  json voices = json::array();
  // Six equal sines in step add up to a crest several times over full scale, so the mix has to be
  // brought down.
  for (int i = 0; i < 6; ++i) {
    json voice = Sine(220, 0.5);
    voice["volume"] = 1.0;
    voices.push_back(voice);
  }
  auto sound = RenderOk({{"voices", voices}});
  // The whole mix is scaled so that its crest sits at 0.98 of full scale. Cutting the tops off
  // would also give a high peak, which is why the loudness is checked as well: a clipped sine
  // comes out louder than 0.69.
  EXPECT_NEAR(Peak(sound.samples), 0.98 * 32767, 40);
  // Scaled, the six voices still make a clean sine: about 0.98 / sqrt(2) RMS over the held part.
  EXPECT_NEAR(Rms(sound.samples, 2205, 19845), 0.98 / std::sqrt(2.0), 0.02);
}

TEST(SynthTest, NormalizeSetsThePeak) {
  // The asked peak holds for the finished clip whatever the volume of the voice: 0.5 times 32767
  // is about 16384.
  auto sound = RenderOk({{"normalize", 0.5}, {"voices", {Sine(300, 0.3)}}});
  EXPECT_NEAR(Peak(sound.samples), 0.5 * 32767, 40);
}

TEST(SynthTest, FiltersRemoveTheOtherEnd) {
  // A square wave has no content below its own frequency, so everything in this one lies at least
  // ten times above the cutoff used on it.
  json bright = {{"waveform", "square"}, {"frequency", 3000}, {"duration", 0.3}};
  json dull = bright;
  dull["filter"] = {{"type", "lowpass"}, {"cutoff", 300}};
  // The same voice without the filter is the yardstick, so the test does not depend on the default
  // volume or envelope.
  EXPECT_LT(Rms(RenderOk({{"voices", {dull}}}).samples),
            0.25 * Rms(RenderOk({{"voices", {bright}}}).samples));

  json low = Sine(80, 0.3);
  json thin = low;
  thin["filter"] = {{"type", "highpass"}, {"cutoff", 2000}};
  EXPECT_LT(Rms(RenderOk({{"voices", {thin}}}).samples), 0.1 * Rms(RenderOk({{"voices", {low}}}).samples));
}

TEST(SynthTest, NoiseIsLoudAndSeeded) {
  json noise = {{"waveform", "noise"}, {"duration", 0.2}};
  auto first = RenderOk({{"voices", {noise}}});
  EXPECT_GT(Rms(first.samples), 0.15);
  json other = noise;
  other["seed"] = 99;
  // The first render leaves the seed to its default; another seed must give other samples, or two
  // noise voices could not be made to differ.
  EXPECT_NE(first.samples, RenderOk({{"voices", {other}}}).samples);
  json pitched = noise;
  pitched["frequency"] = 1000;  // a new value a thousand times a second: mostly low rumble
  auto rumble = RenderOk({{"voices", {pitched}}});
  EXPECT_GT(Rms(rumble.samples), 0.15);
  // White noise rises through zero at about a quarter of its samples, some 2200 times in 0.2 s.
  // With 1000 held values a second there are 200 values here and at most about 100 rises.
  EXPECT_LT(Crossings(rumble.samples, 0, rumble.samples.size()),
            Crossings(first.samples, 0, first.samples.size()) / 4);
}

TEST(SynthTest, DrumHits) {
  // The number after the length is the volume of that hit. One step of sound and three of rest
  // make 0.5 s, so the second hit starts at sample 22050.
  auto hats = RenderOk(json::parse(R"({"music": {"tempo": 120,
      "instruments": {"hat": {"waveform": "noise", "envelope": {"release": 0.05}}},
      "tracks": [{"instrument": "hat", "notes": "x 1, r 3, x 1 0.5, r 3"}]}})"));
  // A step is 1/8 s: hits at 0 and 0.5 s, the second at half volume.
  EXPECT_GT(Rms(hats.samples, 0, 5512), 0.05);
  // The window starts after the first step, which ends at about sample 5512, and runs up to the
  // second hit.
  EXPECT_LT(Rms(hats.samples, 6000, 22050), 0.001) << "silence after the hit";
  EXPECT_NEAR(Rms(hats.samples, 22050, 27562), Rms(hats.samples, 0, 5512) / 2, 0.03);
}

TEST(SynthTest, ChordPlaysEveryNote) {
  // Puts the notes into a fixed one-track piece. The volume of 0.2 keeps three notes together at
  // 0.6 at most, below the point where a loud mix is scaled down, so that loudness can be
  // compared.
  auto render = [](const char* notes) {
    json description =
        json::parse(R"({"music": {"tempo": 120, "instruments": {"pad": {"waveform": "sine", "volume": 0.2}},
                                       "tracks": [{"instrument": "pad"}]}})");
    description["music"]["tracks"][0]["notes"] = notes;
    return RenderOk(description).samples;
  };
  auto chord = render("C4+E4+G4 8");
  auto single = render("C4 8");
  // Three unrelated tones add up to sqrt(3) times the loudness of one.
  EXPECT_NEAR(Rms(chord), std::sqrt(3.0) * Rms(single), 0.01);
  // Eight steps last one second, so the count of cycles is the frequency itself.
  EXPECT_NEAR(Crossings(render("A4 8"), 0, 44100), 440, 2);
  EXPECT_NEAR(Crossings(render("A5 8"), 0, 44100), 880, 2);
}

// ---- bad descriptions ---------------------------------------------------------------------

struct ErrorCase {
  json description;
  std::string expected;  // the error starts "test.json: " followed by this
};

TEST(SynthTest, BadDescriptionsNameTheField) {
  json square = {{"waveform", "square"}, {"frequency", 440}, {"duration", 0.1}};
  // The changed voice comes second, after a correct one, so the error must carry the index 1 and
  // cannot pass by always naming the first voice.
  auto with = [&](const char* key, json value) {
    json voice = square;
    voice[key] = value;
    return json{{"voices", {square, voice}}};
  };
  // Extra fields are merged over the track, so a case can add an echo or replace the instrument,
  // as the piano case does.
  auto track = [](json notes, json extra = json::object()) {
    json t = {{"instrument", "lead"}, {"notes", notes}};
    t.update(extra);
    return Music({t});
  };
  json noDuration = square;
  noDuration.erase("duration");
  // The two patterns call each other without end; the limit on nesting has to stop the expansion.
  json patterns = track("@a");
  patterns["music"]["patterns"] = {{"a", "C4 1, @b"}, {"b", "@a"}};
  // Four steps against two: the tracks would drift apart at the first repeat, and Music asks for a
  // loop unless told otherwise.
  json mismatch =
      Music({{{"instrument", "lead"}, {"notes", "C4 4"}}, {{"instrument", "lead"}, {"notes", "C4 2"}}});
  json noTempo = track("C4 1");
  noTempo["music"].erase("tempo");

  // Each case expects the path of the field and then the start of the reason. The long sound comes
  // from a start at 100 s plus a duration of 100 s, which is over the limit though neither number
  // is refused by itself.
  const ErrorCase cases[] = {
      {with("waveform", "sqare"), "voices[1].waveform: unknown waveform 'sqare'"},
      {{{"voices", {noDuration}}}, "voices[0].duration: missing"},
      {with("duration", -1), "voices[1].duration: must be between"},
      {with("duration", "long"), "voices[1].duration: expected a number"},
      {with("frequency", "H4"), "voices[1].frequency: unknown note 'H4'"},
      {with("envelop", json::object()), "voices[1].envelop: unknown field"},
      {with("envelope", {{"sustain", 2}}), "voices[1].envelope.sustain: must be between 0 and 1"},
      {with("slide", {{"to", 880}, {"semitones", 3}}), "voices[1].slide: give either"},
      {with("slide", {{"to", 880}, {"curve", "wobbly"}}), "voices[1].slide.curve: unknown curve 'wobbly'"},
      {with("filter", {{"type", "bandpass"}, {"cutoff", 100}}),
       "voices[1].filter.type: unknown filter type 'bandpass'"},
      {with("filter", {{"type", "lowpass"}}), "voices[1].filter.cutoff: missing"},
      {with("vibrato", 5), "voices[1].vibrato: expected an object"},
      {{{"voices", {{{"waveform", "sine"}, {"duty", 0.3}, {"frequency", 440}, {"duration", 0.1}}}}},
       "voices[0].duty: only square"},
      {{{"voices", {{{"waveform", "sine"}, {"duration", 0.1}}}}}, "voices[0].frequency: missing"},
      {{{"voices", {{{"waveform", "noise"}, {"duration", 0.1}, {"slide", {{"semitones", 3}}}}}}},
       "voices[0].slide: white noise"},
      {{{"voices", json::array()}}, "voices: expected a list"},
      {{{"voices", {square}}, {"sampleRate", 100}}, "sampleRate: must be between 8000 and 96000"},
      {{{"voices", {square}}, {"volme", 1}}, "volme: unknown field"},
      {{{"sampleRate", 44100}}, "(top level): needs \"voices\""},
      {json::array(), "(top level): expected an object"},
      {{{"voices", {Sine(440, 100, 100)}}}, "(top level): the sound would last 200 s"},
      {noTempo, "music.tempo: missing"},
      {track("C4 2, H4 2"), "music.tracks[0].notes: item 2 'H4 2': unknown note 'H4'"},
      {track({"C4 2", "E4"}), "music.tracks[0].notes[1]: item 1 'E4': expected a note and a length"},
      {track("C4 2.5"), "music.tracks[0].notes: item 1 'C4 2.5': length '2.5' must be a whole number"},
      {track("C4 2 loud"), "music.tracks[0].notes: item 1 'C4 2 loud': volume 'loud'"},
      {track("@riff"), "music.tracks[0].notes: item 1 '@riff': no pattern named 'riff'"},
      {track("C4 2", {{"instrument", "piano"}}), "music.tracks[0].instrument: no instrument named 'piano'"},
      {track("x 2"), "music.tracks[0].notes: 'x' hits need the instrument to have a \"frequency\""},
      {track(7), "music.tracks[0].notes: expected a string of notes"},
      {track("C4 2", {{"echo", {{"feedback", 1.5}}}}),
       "music.tracks[0].echo.feedback: must be between 0 and 0.9"},
      {patterns, "music.patterns.a: patterns nest too deeply"},
      {mismatch, "music.tracks[1].notes: a looping piece needs every track the same length"},
  };
  for (const auto& c : cases) {
    std::string error = RenderError(c.description);
    // Searching backwards from position 0 can match only at the very start, so the file name and
    // path must open the message; what follows the expected text is free.
    EXPECT_EQ(error.rfind("test.json: " + c.expected, 0), 0u) << "got: " << error;
  }
}

TEST(SynthTest, RenderFileNamesTheFile) {
  namespace fs = std::filesystem;
  // The process number keeps test runs that go on at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("inkblade_synth_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The comma before the closing brace is the mistake, and the brace at column 37 is where the
  // parser notices it. The stream is a temporary, so the file is closed at the end of the
  // statement, before it is read.
  std::ofstream(folder / "broken.json") << "{ \"voices\": [ { \"waveform\": \"sine\", } ] }";
  std::ofstream(folder / "sqare.json")
      << R"({"voices": [{"waveform": "sqare", "frequency": 440, "duration": 0.1}]})";
  std::string error;
  EXPECT_FALSE(Synth::RenderFile(folder / "broken.json", error));
  EXPECT_NE(error.find((folder / "broken.json").string() + ":1:37: not valid JSON"), std::string::npos)
      << error;
  // Here the JSON is valid and the description is not, so the message names the file and the field
  // without a line or column.
  EXPECT_FALSE(Synth::RenderFile(folder / "sqare.json", error));
  EXPECT_EQ(
      error,
      (folder / "sqare.json").string() +
          ": voices[0].waveform: unknown waveform 'sqare' (expected sine, square, triangle, saw or noise)");
  EXPECT_FALSE(Synth::RenderFile(folder / "missing.json", error));
  EXPECT_NE(error.find("missing.json: cannot be read"), std::string::npos) << error;
  fs::remove_all(folder);
}

// ---- the game's own sounds -------------------------------------------------------------------

std::vector<std::filesystem::path> ShippedSounds() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(INKBLADE_ASSETS) / "sounds"))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // The order in which a directory is read is not specified; sorting makes the sounds come in the
  // same order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SynthTest, TheGameHasEverySoundItPlays) {
  std::set<std::string> shipped;
  // Sounds are matched by file name without folder or extension, so a file may move between
  // subfolders without failing this test.
  for (const auto& file : ShippedSounds()) shipped.insert(file.stem().string());
  for (const char* name :
       {"jump",         "double_jump",    "land",       "heavy_land",    "hurt",          "death",
        "coin",         "dart_throw",     "dart_hit",   "sword_swing_1", "sword_swing_2", "sword_swing_3",
        "shield_block", "dash",           "checkpoint", "button_click",  "purchase",      "not_enough_coins",
        "game_over",    "level_finished", "respawn",    "wall_slide",    "music_menu",    "music_level_a",
        "music_level_b"})
    EXPECT_TRUE(shipped.count(name)) << name << ".json is missing from assets/sounds";
}

TEST(SynthTest, EveryShippedSoundRendersCleanly) {
  auto files = ShippedSounds();
  // With an empty folder the loop below would check nothing and pass.
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::string error;
    auto sound = Synth::RenderFile(file, error);
    // The sound is used right below, so the test has to stop here if it did not render.
    ASSERT_TRUE(sound) << error;
    const auto& s = sound->samples;
    double seconds = double(s.size()) / sound->sampleRate;
    // The name decides which limits hold: clips that start with music_ must loop and last 10 to 30
    // s, the others stay between 0.05 and 1.5 s.
    bool music = file.stem().string().rfind("music_", 0) == 0;
    if (music) {
      EXPECT_TRUE(sound->loop);
      EXPECT_GE(seconds, 10.0);
      EXPECT_LE(seconds, 30.0);
    } else {
      EXPECT_GE(seconds, 0.05);
      EXPECT_LE(seconds, 1.5);
    }
    EXPECT_GT(Rms(s), 0.03) << "too quiet";
    EXPECT_LT(Rms(s), 0.4) << "too loud";
    size_t railed =
        size_t(std::count_if(s.begin(), s.end(), [](int16_t v) { return std::abs(int(v)) >= 32700; }));
    // A few samples near full scale are normal. The limit grows with the length: a one-second clip
    // of 44100 samples may have up to 44 of them.
    EXPECT_LT(railed, s.size() / 1000 + 1) << "clipping";
    if (sound->loop) {
      // The wrap from the last sample to the first must be no bigger a jump than the clip makes anyway.
      int largestStep = 0;
      // The largest step inside the clip is the measure for the join, since a bright sound makes
      // larger steps than a soft one.
      for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
      EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the loop point clicks";
    }
  }
}

}  // namespace
}  // namespace engine
