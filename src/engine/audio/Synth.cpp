/*
 * Turns a JSON description into 16-bit mono samples. Reading comes first: the Read functions check
 * every field and build plain structs, and the first bad field throws DescriptionError, which
 * Synth::Render turns into an error text. Sound effect voices and music notes then both become
 * Strikes, and RenderStrike adds each one to a float buffer through oscillator or noise, filter
 * and envelope. Music tracks get a buffer of their own for echo before joining the mix, and Finish
 * scales the mix and rounds it. Nothing random comes from outside, so the same description gives
 * the same samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/JsonFile.h"

namespace engine {
namespace {

using nlohmann::json;
constexpr double kPi = 3.14159265358979323846;
// Bounds the whole clip as well as single times such as an attack or a vibrato delay.
constexpr double kMaxClipSeconds = 120.0;
// Louder mixes are scaled down to this peak when the description does not ask for normalizing.
constexpr double kSafePeak = 0.98;

// Thrown by the description reader and caught in Synth::Render; never leaves this file.
struct DescriptionError {
  // The path to the value, such as voices[2].slide.to or music.tracks[0].notes.
  std::string field;
  std::string message;
};

[[noreturn]] void Fail(const std::string& field, const std::string& message) {
  throw DescriptionError{field, message};
}

std::string Field(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string Item(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

std::string Format(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

// Empty parts are kept, so positions still match the text: "C4 2,,r 2" gives three parts with an
// empty one in the middle. Text without the separator gives one part.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (true) {
    size_t end = text.find(separator, begin);
    parts.push_back(
        Trim(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin)));
    if (end == std::string_view::npos) return parts;
    begin = end + 1;
  }
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// ---- reading the description ------------------------------------------------------------

void RequireObject(const json& value, const std::string& path) {
  if (!value.is_object()) Fail(path.empty() ? "(top level)" : path, "expected an object {...}");
}

void CheckFields(const json& object, const std::string& path,
                 std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : object.items()) {
    // Any object may carry a "comment". Every other unlisted key is an error, so a misspelt field
    // is reported instead of quietly leaving its default.
    if (key == "comment") continue;
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      Fail(Field(path, key), "unknown field");
  }
}

double CheckedNumber(const json& value, const std::string& field, double min, double max) {
  if (!value.is_number()) Fail(field, "expected a number");
  double number = value.get<double>();
  // Written as a negated "inside" test so that NaN, which fails every comparison, is refused too.
  if (!(number >= min && number <= max))
    Fail(field, "must be between " + Format(min) + " and " + Format(max) + " (got " + Format(number) + ")");
  return number;
}

double Number(const json& object, const char* key, const std::string& path, double fallback, double min,
              double max) {
  // The fallback is returned without a range check. Some callers pass 0 where the minimum is
  // higher, and test that the field is present before they ask.
  if (!object.contains(key)) return fallback;
  return CheckedNumber(object[key], Field(path, key), min, max);
}

int Integer(const json& object, const char* key, const std::string& path, int fallback, int min, int max) {
  if (!object.contains(key)) return fallback;
  double number = CheckedNumber(object[key], Field(path, key), min, max);
  // Tests the value and not its JSON type, so 4.0 passes and 4.5 fails. The range check has
  // already run, so the cast below fits an int.
  if (number != std::floor(number))
    Fail(Field(path, key), "expected a whole number (got " + Format(number) + ")");
  return static_cast<int>(number);
}

bool Bool(const json& object, const char* key, const std::string& path, bool fallback) {
  if (!object.contains(key)) return fallback;
  if (!object[key].is_boolean()) Fail(Field(path, key), "expected true or false");
  return object[key].get<bool>();
}

std::string String(const json& object, const char* key, const std::string& path,
                   const std::string& fallback) {
  if (!object.contains(key)) return fallback;
  if (!object[key].is_string()) Fail(Field(path, key), "expected a string");
  return object[key].get<std::string>();
}

// Takes Hz or a note name; both "A4" and 440 give 440. The limits apply to numbers only, as the
// notes that can be named all lie within them.
double Frequency(const json& value, const std::string& field) {
  if (value.is_string()) {
    auto frequency = Synth::NoteFrequency(value.get<std::string>());
    if (!frequency)
      Fail(field, "unknown note '" + value.get<std::string>() + "' (expected a name like A4, C#5 or Eb3)");
    return *frequency;
  }
  if (!value.is_number()) Fail(field, "expected a frequency in Hz or a note name like \"A4\"");
  return CheckedNumber(value, field, 1.0, 96000.0);
}

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
enum class Curve { Linear, Exponential };
enum class FilterType { None, Lowpass, Highpass };

// Times are in seconds and sustain is a level from 0 to 1. The short default attack and release
// keep a note from clicking at its ends.
struct Envelope {
  double attack = 0.005, decay = 0, sustain = 1, release = 0.02;
};
// A glide away from the note's own pitch. ReadSlide makes sure that exactly one of `to` and
// `semitones` was given.
struct Slide {
  bool active = false;
  std::optional<double> to;  // Hz; when empty the glide is `semitones` from the note
  double semitones = 0;
  Curve curve = Curve::Exponential;
  // Seconds the glide takes, after which the target pitch holds; empty spreads it over the whole
  // note.
  std::optional<double> time;
};
// Rate in Hz, depth in semitones to either side, delay in seconds from the start of the note. A
// depth of 0 turns it off.
struct Vibrato {
  double rate = 0, depth = 0, delay = 0;
};
struct Filter {
  FilterType type = FilterType::None;
  double cutoff = 0;
  // Where the cutoff arrives at the end of the note, in Hz; empty keeps it still.
  std::optional<double> to;
};
// Everything about a sound except when it plays and for how long. Sound effect voices and music
// instruments share it.
struct Tone {
  Waveform waveform = Waveform::Sine;
  double duty = 0.5;
  // Empty means white noise for the noise waveform. A tuned instrument may leave it empty too,
  // since its notes bring their own pitch; only "x" hits need it.
  std::optional<double> frequency;
  Slide slide;
  Vibrato vibrato;
  Envelope envelope;
  double volume = 0.5;
  Filter filter;
  uint32_t seed = 1;
};

Waveform ReadWaveform(const json& object, const std::string& path) {
  if (!object.contains("waveform"))
    Fail(Field(path, "waveform"), "missing (sine, square, triangle, saw or noise)");
  std::string name = String(object, "waveform", path, "");
  static const std::map<std::string, Waveform> kNames = {{"sine", Waveform::Sine},
                                                         {"square", Waveform::Square},
                                                         {"triangle", Waveform::Triangle},
                                                         {"saw", Waveform::Saw},
                                                         {"noise", Waveform::Noise}};
  auto found = kNames.find(name);
  if (found == kNames.end())
    Fail(Field(path, "waveform"),
         "unknown waveform '" + name + "' (expected sine, square, triangle, saw or noise)");
  return found->second;
}

Slide ReadSlide(const json& value, const std::string& path) {
  RequireObject(value, path);
  CheckFields(value, path, {"to", "semitones", "curve", "time"});
  Slide slide;
  slide.active = true;
  // The two tests are equal when both fields are present or both are missing, and either case is
  // an error.
  if (value.contains("to") == value.contains("semitones")) Fail(path, "give either \"to\" or \"semitones\"");
  if (value.contains("to")) slide.to = Frequency(value["to"], Field(path, "to"));
  slide.semitones = Number(value, "semitones", path, 0, -96, 96);
  std::string curve = String(value, "curve", path, "exponential");
  if (curve == "linear")
    slide.curve = Curve::Linear;
  else if (curve != "exponential")
    Fail(Field(path, "curve"), "unknown curve '" + curve + "' (expected linear or exponential)");
  if (value.contains("time")) slide.time = Number(value, "time", path, 0, 0.001, kMaxClipSeconds);
  return slide;
}

Vibrato ReadVibrato(const json& value, const std::string& path) {
  RequireObject(value, path);
  CheckFields(value, path, {"rate", "depth", "delay"});
  Vibrato vibrato;
  // An empty vibrato object is enough to turn it on, at 5 Hz and a quarter of a semitone.
  vibrato.rate = Number(value, "rate", path, 5, 0.01, 100);
  vibrato.depth = Number(value, "depth", path, 0.25, 0, 24);
  vibrato.delay = Number(value, "delay", path, 0, 0, kMaxClipSeconds);
  return vibrato;
}

Envelope ReadEnvelope(const json& value, const std::string& path) {
  RequireObject(value, path);
  CheckFields(value, path, {"attack", "decay", "sustain", "release"});
  Envelope envelope;
  envelope.attack = Number(value, "attack", path, envelope.attack, 0, kMaxClipSeconds);
  envelope.decay = Number(value, "decay", path, envelope.decay, 0, kMaxClipSeconds);
  envelope.sustain = Number(value, "sustain", path, envelope.sustain, 0, 1);
  envelope.release = Number(value, "release", path, envelope.release, 0, kMaxClipSeconds);
  return envelope;
}

Filter ReadFilter(const json& value, const std::string& path) {
  RequireObject(value, path);
  CheckFields(value, path, {"type", "cutoff", "to"});
  Filter filter;
  std::string type = String(value, "type", path, "");
  if (type == "lowpass")
    filter.type = FilterType::Lowpass;
  else if (type == "highpass")
    filter.type = FilterType::Highpass;
  else
    Fail(Field(path, "type"), "unknown filter type '" + type + "' (expected lowpass or highpass)");
  if (!value.contains("cutoff")) Fail(Field(path, "cutoff"), "missing (Hz)");
  filter.cutoff = Number(value, "cutoff", path, 0, 10, 40000);
  if (value.contains("to")) filter.to = Number(value, "to", path, 0, 10, 40000);
  return filter;
}

// Callers run CheckFields first, because voices and instruments allow different fields. Whether a
// missing frequency is an error is also left to them.
Tone ReadTone(const json& object, const std::string& path) {
  Tone tone;
  tone.waveform = ReadWaveform(object, path);
  if (object.contains("duty") && tone.waveform != Waveform::Square)
    Fail(Field(path, "duty"), "only square waves have a duty");
  tone.duty = Number(object, "duty", path, 0.5, 0.05, 0.95);
  if (object.contains("frequency")) tone.frequency = Frequency(object["frequency"], Field(path, "frequency"));
  if (object.contains("slide")) tone.slide = ReadSlide(object["slide"], Field(path, "slide"));
  if (object.contains("vibrato")) tone.vibrato = ReadVibrato(object["vibrato"], Field(path, "vibrato"));
  if (object.contains("envelope")) tone.envelope = ReadEnvelope(object["envelope"], Field(path, "envelope"));
  tone.volume = Number(object, "volume", path, 0.5, 0, 4);
  if (object.contains("filter")) tone.filter = ReadFilter(object["filter"], Field(path, "filter"));
  tone.seed = static_cast<uint32_t>(Integer(object, "seed", path, 1, 0, 1 << 30));
  // A slide bends a starting pitch, and noise without a frequency has none. With one, the slide
  // changes how fast the noise draws new values.
  if (tone.slide.active && tone.waveform == Waveform::Noise && !tone.frequency)
    Fail(Field(path, "slide"), "white noise has no pitch to slide: give the noise a \"frequency\"");
  return tone;
}

// ---- rendering one note ---------------------------------------------------------------

// One note of a tone placed on the clip's sample grid.
struct Strike {
  // Where the note begins in the buffer it is added to, counted in samples.
  int64_t firstSample = 0;
  int64_t sampleCount = 0;
  double frequency = 0;  // 0 = white noise
  double gain = 1;
  uint32_t seed = 1;
};

// A correction that rounds off the jump where the phase wraps, over one sample on each side. With
// step 0.1 it is 0.25 at phase 0.95, -0.25 at phase 0.05 and 0 from 0.1 to 0.9. This takes out
// much of the harsh aliasing a bare jump would cause.
double PolyBlep(double phase, double step) {
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Oscillator(Waveform waveform, double phase, double step, double duty) {
  // Above half a cycle per sample the two zones in PolyBlep would overlap.
  step = std::min(step, 0.5);
  switch (waveform) {
    case Waveform::Sine:
      return std::sin(2.0 * kPi * phase);
    case Waveform::Triangle:
      // The quarter-cycle shift makes it start at 0 and rise like the sine: phase 0 gives 0, 0.25
      // gives 1 and 0.75 gives -1.
      return 1.0 - 4.0 * std::abs(std::fmod(phase + 0.25, 1.0) - 0.5);
    case Waveform::Saw:
      // The saw falls from 1 to -1 at the wrap, so the correction is subtracted. With step 0.1,
      // phase 0.95 gives 0.65 instead of 0.9.
      return 2.0 * phase - 1.0 - PolyBlep(phase, step);
    case Waveform::Square: {
      double value = phase < duty ? 1.0 : -1.0;
      // There are two jumps per cycle: up at phase 0, and down at `duty`. The shifted phase of the
      // second correction reaches 0 exactly at `duty`.
      return value + PolyBlep(phase, step) - PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), step);
    }
    case Waveform::Noise:
      return 0.0;
  }
  return 0.0;
}

// A xorshift generator: the same seed always gives the same run of values. The multiplication in
// the constructor spreads neighbouring seeds far apart.
struct NoiseSource {
  uint32_t state;
  double value = 0;
  explicit NoiseSource(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
    // Shifts and xors turn 0 into 0 for ever, so a zero state would give a constant.
    if (state == 0) state = 1;
    Next();
  }
  void Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The state runs from 1 to 2^32 - 1, so the value stays strictly between -1 and 1.
    value = state / 2147483648.0 - 1.0;
  }
};

// An ADSR envelope fitted to one note: the stages shrink to fit short notes, and the release
// ends exactly at the end of the note.
class EnvelopeShape {
 public:
  // When the stages do not fit, all three shrink by one factor. With attack 0.005, decay 0 and
  // release 0.02 in a note of 0.01 s the factor is 0.4, so the attack takes 0.002 s and the
  // release 0.008 s.
  EnvelopeShape(const Envelope& envelope, double duration) : sustain_(envelope.sustain) {
    attack_ = envelope.attack, decay_ = envelope.decay, release_ = envelope.release;
    double total = attack_ + decay_ + release_;
    if (total > duration && total > 0) {
      double scale = duration / total;
      attack_ *= scale, decay_ *= scale, release_ *= scale;
    }
    releaseStart_ = duration - release_;
    // The release fades from whatever level was reached by then, so there is no jump where it
    // begins. Needs the fitted stages and releaseStart_ set above.
    releaseLevel_ = Held(releaseStart_);
  }

  double Level(double time) const {
    if (time < releaseStart_) return Held(time);
    // Without a release there is nothing to fade, and the division below would be by zero.
    if (release_ <= 0) return 0.0;
    return releaseLevel_ * std::max(0.0, 1.0 - (time - releaseStart_) / release_);
  }

 private:
  // The level before release: up to 1, down to sustain, then steady. A stage of length 0 is passed
  // over by its own test, so neither division meets a zero.
  double Held(double time) const {
    if (time < attack_) return time / attack_;
    if (time < attack_ + decay_) return 1.0 - (1.0 - sustain_) * (time - attack_) / decay_;
    return sustain_;
  }

  double attack_, decay_, release_, sustain_, releaseStart_, releaseLevel_;
};

// Exponential moves by equal musical intervals, linear by equal steps in Hz. Half way from 440 up
// 12 semitones, exponential gives about 622 Hz and linear 660 Hz. `from` must be above 0, so white
// noise does not come here.
double SlideFrequency(const Slide& slide, double from, double time, double duration) {
  if (!slide.active) return from;
  double to = slide.to ? *slide.to : from * std::pow(2.0, slide.semitones / 12.0);
  double progress = std::min(1.0, time / slide.time.value_or(duration));
  if (slide.curve == Curve::Linear) return from + (to - from) * progress;
  return from * std::pow(to / from, progress);
}

double VibratoFactor(const Vibrato& vibrato, double time) {
  // The sine is timed from the end of the delay, so the wobble starts at 0 and the pitch does not
  // jump.
  if (vibrato.depth <= 0 || time < vibrato.delay) return 1.0;
  double semitones = vibrato.depth * std::sin(2.0 * kPi * vibrato.rate * (time - vibrato.delay));
  return std::pow(2.0, semitones / 12.0);
}

// Two one-pole stages (12 dB per octave), so a "lowpass" audibly softens a square wave.
struct OnePoleFilter {
  // What the two stages remember between samples. Each strike has a filter of its own, so notes do
  // not leak into each other.
  double low1 = 0, low2 = 0;
  // Lowpass smooths twice. Highpass takes the smoothed part away twice, so a steady input settles
  // at 0. The second stage uses the first stage's new value, so the order of the lines matters.
  double Process(FilterType type, double input, double alpha) {
    if (type == FilterType::Lowpass) {
      low1 += alpha * (input - low1);
      low2 += alpha * (low1 - low2);
      return low2;
    }
    low1 += alpha * (input - low1);
    double high1 = input - low1;
    low2 += alpha * (high1 - low2);
    return high1 - low2;
  }
};

double FilterAlpha(const Filter& filter, double time, double duration, int sampleRate) {
  double cutoff = filter.cutoff;
  if (filter.to && duration > 0)
    cutoff *= std::pow(*filter.to / filter.cutoff, std::min(1.0, time / duration));
  // Keeps the cutoff below half the sample rate; at 8000 Hz the highest is 3600 Hz.
  cutoff = std::min(cutoff, sampleRate * 0.45);
  // The weight of the new input in each stage. It stays between 0 and 1, and is about 0.94 at the
  // highest cutoff.
  return 1.0 - std::exp(-2.0 * kPi * cutoff / sampleRate);
}

// Pitch, vibrato and filter sweeps change slowly: they are worked out every kControlSamples.
constexpr int64_t kControlSamples = 16;

// Adds one note to `out` without clearing it, so overlapping notes sum up.
void RenderStrike(const Tone& tone, const Strike& strike, int sampleRate, std::vector<float>& out) {
  // Taken from the full note even if the buffer cuts it short, so envelope and slide keep their
  // timing.
  const double duration = double(strike.sampleCount) / sampleRate;
  // White noise draws a value for each sample. Noise with a frequency draws one when its phase
  // wraps and holds it in between, which makes it rougher and gives it a sense of pitch.
  const bool whiteNoise = tone.waveform == Waveform::Noise && strike.frequency <= 0;
  const bool filtered = tone.filter.type != FilterType::None;
  const double gain = tone.volume * strike.gain;
  const EnvelopeShape envelope(tone.envelope, duration);
  NoiseSource noise(strike.seed);
  OnePoleFilter filter;
  double phase = 0, step = 0, alpha = 0;
  // Start and length are rounded separately, so a note may reach a sample past the buffer; the
  // rest is dropped. A start beyond the end makes this zero or less and the loop does not run.
  const int64_t end = std::min<int64_t>(strike.sampleCount, int64_t(out.size()) - strike.firstSample);
  for (int64_t i = 0; i < end; ++i) {
    double time = double(i) / sampleRate;
    // True for the first sample, so step and alpha are set before they are used. At 44100 Hz the
    // updates are about 0.36 ms apart.
    if (i % kControlSamples == 0) {
      if (!whiteNoise)
        step = SlideFrequency(tone.slide, strike.frequency, time, duration) *
               VibratoFactor(tone.vibrato, time) / sampleRate;
      if (filtered) alpha = FilterAlpha(tone.filter, time, duration, sampleRate);
    }
    double sample;
    if (whiteNoise) {
      noise.Next();
      sample = noise.value;
    } else {
      phase += step;
      bool wrapped = phase >= 1.0;
      // Removes all whole cycles at once, as a step may be above 1 for very high pitches.
      phase -= std::floor(phase);
      if (tone.waveform == Waveform::Noise) {
        if (wrapped) noise.Next();
        sample = noise.value;
      } else {
        sample = Oscillator(tone.waveform, phase, step, tone.duty);
      }
    }
    if (filtered) sample = filter.Process(tone.filter.type, sample, alpha);
    int64_t index = strike.firstSample + i;
    // The envelope comes after the filter, so the filter's ringing fades out with the note as
    // well.
    if (index >= 0) out[size_t(index)] += float(sample * envelope.Level(time) * gain);
  }
}

// ---- sound effect voices --------------------------------------------------------------

struct Voice {
  Tone tone;
  // Start and duration are seconds within the clip.
  double start = 0;
  double duration = 0;
};

Voice ReadVoice(const json& value, const std::string& path) {
  RequireObject(value, path);
  CheckFields(value, path,
              {"waveform", "duty", "frequency", "slide", "vibrato", "envelope", "volume", "filter", "seed",
               "start", "duration"});
  Voice voice;
  voice.tone = ReadTone(value, path);
  // A voice has no notes to give it a pitch, so only noise may go without one.
  if (!voice.tone.frequency && voice.tone.waveform != Waveform::Noise)
    Fail(Field(path, "frequency"), "missing (Hz or a note name)");
  voice.start = Number(value, "start", path, 0, 0, kMaxClipSeconds);
  if (!value.contains("duration")) Fail(Field(path, "duration"), "missing (seconds)");
  voice.duration = Number(value, "duration", path, 0, 0.001, kMaxClipSeconds);
  return voice;
}

std::vector<Voice> ReadVoices(const json& value) {
  if (!value.is_array() || value.empty()) Fail("voices", "expected a list of one or more voices");
  std::vector<Voice> voices;
  for (size_t i = 0; i < value.size(); ++i) {
    voices.push_back(ReadVoice(value[i], Item("voices", i)));
    // Voices without a seed get 1, 7920, 15839 and so on. With equal seeds, two like noise voices
    // would repeat the same values and just sound louder.
    if (!value[i].contains("seed")) voices.back().tone.seed = uint32_t(1 + 7919 * i);
  }
  return voices;
}

// ---- music ----------------------------------------------------------------------------

struct NoteEvent {
  // Position and length are counted in steps from the start of the track.
  int step = 0;
  int length = 0;
  std::vector<double> frequencies;  // empty for a rest
  bool hit = false;                 // "x": the instrument's own pitch
  double volume = 1;
};

struct Track {
  Tone instrument;
  std::vector<NoteEvent> events;
  // Length of the whole track including rests, as left behind by SequenceReader.
  int steps = 0;
  double volume = 1;
  bool echo = false;
  double echoDelay = 0, echoFeedback = 0, echoMix = 0;
};

struct Music {
  // Length of one step in seconds, derived from the tempo.
  double stepSeconds = 0;
  bool loop = false;
  // Length of the longest track.
  int steps = 0;
  std::vector<Track> tracks;
};

// Unrolls note text into a flat list of events. Read takes a string or a list of strings, ReadLine
// splits each at commas, and an item is either a note or a pattern use, which goes back to Read
// one level deeper. All of them advance the same `step`, so strings and patterns follow one
// another in time. On return `step` is the track's length.
class SequenceReader {
 public:
  SequenceReader(const json& patterns, double transpose) : patterns_(patterns), transpose_(transpose) {}

  void Read(const json& notes, const std::string& path, std::vector<NoteEvent>& events, int& step,
            int depth = 0) {
    // Stops a pattern that uses itself, which would otherwise recurse until the stack ran out.
    if (depth > 8) Fail(path, "patterns nest too deeply (does a pattern use itself?)");
    if (notes.is_string()) {
      ReadLine(notes.get<std::string>(), path, events, step, depth);
    } else if (notes.is_array()) {
      for (size_t i = 0; i < notes.size(); ++i) {
        if (!notes[i].is_string()) Fail(Item(path, i), "expected a string of notes like \"C4 2, r 2\"");
        ReadLine(notes[i].get<std::string>(), Item(path, i), events, step, depth);
      }
    } else {
      Fail(path, "expected a string of notes like \"C4 2, r 2\", or a list of such strings");
    }
  }

 private:
  void ReadLine(const std::string& line, const std::string& path, std::vector<NoteEvent>& events, int& step,
                int depth) {
    auto items = Split(line, ',');
    for (size_t i = 0; i < items.size(); ++i) {
      // Lets a line end in a comma or hold two in a row.
      if (items[i].empty()) continue;
      // Counted from 1 and quoted, so an error message points at the item within a long line.
      std::string where = "item " + std::to_string(i + 1) + " '" + items[i] + "'";
      auto words = Words(items[i]);
      if (words[0][0] == '@')
        ReadPatternUse(words, path, where, events, step, depth);
      else
        events.push_back(ReadNote(words, path, where, step));
    }
  }

  void ReadPatternUse(const std::vector<std::string>& words, const std::string& path,
                      const std::string& where, std::vector<NoteEvent>& events, int& step, int depth) {
    std::string name = words[0].substr(1);
    if (!patterns_.is_object() || !patterns_.contains(name))
      Fail(path, where + ": no pattern named '" + name + "'");
    int times = 1;
    if (words.size() > 2 || (words.size() == 2 && (words[1].size() < 2 || words[1][0] != 'x')))
      Fail(path, where + ": expected \"@name\" or \"@name x3\"");
    if (words.size() == 2) times = WholeNumber(words[1].substr(1), path, where, "repeat count", 1, 256);
    // Each pass goes on at the step where the last one ended. The path changes to the pattern's
    // own, so an error inside it names the pattern and not the track.
    for (int t = 0; t < times; ++t) Read(patterns_[name], "music.patterns." + name, events, step, depth + 1);
  }

  NoteEvent ReadNote(const std::vector<std::string>& words, const std::string& path, const std::string& where,
                     int& step) {
    if (words.size() < 2 || words.size() > 3)
      Fail(path, where + ": expected a note and a length in steps, like \"C4 2\"");
    NoteEvent event;
    // The event starts where the one before it ended: "C4 2, r 2, E4 4" gives steps 0, 2 and 4 and
    // leaves `step` at 8. A rest stays in the list without frequencies.
    event.step = step;
    event.length = WholeNumber(words[1], path, where, "length", 1, 4096);
    if (words.size() == 3) event.volume = Decimal(words[2], path, where, "volume", 0, 4);
    if (words[0] == "x")
      event.hit = true;
    else if (words[0] != "r")
      ReadChord(words[0], path, where, event);
    step += event.length;
    return event;
  }

  void ReadChord(const std::string& chord, const std::string& path, const std::string& where,
                 NoteEvent& event) {
    for (const auto& name : Split(chord, '+')) {
      auto frequency = Synth::NoteFrequency(name);
      if (!frequency)
        Fail(path, where + ": unknown note '" + name + "' (expected a name like A4, C#5 or Eb3, r or x)");
      // Transposing works on written notes only; "x" hits keep the instrument's pitch. A transpose
      // of 12 doubles the frequency.
      event.frequencies.push_back(*frequency * std::pow(2.0, transpose_ / 12.0));
    }
  }

  static double Decimal(const std::string& text, const std::string& path, const std::string& where,
                        const char* what, double min, double max) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // `end` must reach the end of the text, so "2x" is refused instead of read as 2. The negated
    // range test also refuses NaN.
    if (text.empty() || *end != '\0' || !(value >= min && value <= max))
      Fail(path, where + ": " + what + " '" + text + "' must be a number between " + Format(min) + " and " +
                     Format(max));
    return value;
  }

  static int WholeNumber(const std::string& text, const std::string& path, const std::string& where,
                         const char* what, int min, int max) {
    double value = Decimal(text, path, where, what, min, max);
    // Decimal has already limited the value, so the cast below fits an int. "4.0" counts as whole.
    if (value != std::floor(value))
      Fail(path, where + ": " + what + " '" + text + "' must be a whole number");
    return int(value);
  }

  // Only a reference: the JSON must outlive the reader.
  const json& patterns_;
  double transpose_;
};

Tone ReadInstrument(const json& value, const std::string& path) {
  RequireObject(value, path);
  CheckFields(value, path,
              {"waveform", "duty", "frequency", "slide", "vibrato", "envelope", "volume", "filter", "seed"});
  return ReadTone(value, path);
}

std::map<std::string, Tone> ReadInstruments(const json& music) {
  std::map<std::string, Tone> instruments;
  if (!music.contains("instruments")) return instruments;
  RequireObject(music["instruments"], "music.instruments");
  for (const auto& [name, value] : music["instruments"].items())
    instruments[name] = ReadInstrument(value, "music.instruments." + name);
  return instruments;
}

void ReadEcho(const json& value, const std::string& path, Track& track) {
  RequireObject(value, path);
  CheckFields(value, path, {"delay", "feedback", "mix"});
  track.echo = true;
  track.echoDelay = Number(value, "delay", path, 0.25, 0.01, 4);
  // Staying below 1 makes each repeat quieter than the last, so the echo dies out.
  track.echoFeedback = Number(value, "feedback", path, 0.3, 0, 0.9);
  track.echoMix = Number(value, "mix", path, 0.3, 0, 1);
}

Track ReadTrack(const json& value, const std::string& path, const std::map<std::string, Tone>& instruments,
                const json& patterns) {
  RequireObject(value, path);
  CheckFields(value, path, {"instrument", "notes", "volume", "transpose", "echo"});
  Track track;
  if (!value.contains("instrument"))
    Fail(Field(path, "instrument"), "missing (a name from music.instruments or an object)");
  const json& instrument = value["instrument"];
  if (instrument.is_string()) {
    auto found = instruments.find(instrument.get<std::string>());
    if (found == instruments.end())
      Fail(Field(path, "instrument"),
           "no instrument named '" + instrument.get<std::string>() + "' in music.instruments");
    track.instrument = found->second;
  } else {
    track.instrument = ReadInstrument(instrument, Field(path, "instrument"));
  }
  track.volume = Number(value, "volume", path, 1, 0, 4);
  if (value.contains("echo")) ReadEcho(value["echo"], Field(path, "echo"), track);
  if (!value.contains("notes")) Fail(Field(path, "notes"), "missing");
  // Reading the notes fills both the events and the track's length.
  SequenceReader reader(patterns, Number(value, "transpose", path, 0, -48, 48));
  reader.Read(value["notes"], Field(path, "notes"), track.events, track.steps);
  // Checked after the notes are read, because only they tell whether the instrument's own pitch is
  // needed.
  bool hits = std::any_of(track.events.begin(), track.events.end(), [](const NoteEvent& e) { return e.hit; });
  if (hits && !track.instrument.frequency && track.instrument.waveform != Waveform::Noise)
    Fail(Field(path, "notes"), "'x' hits need the instrument to have a \"frequency\"");
  return track;
}

Music ReadMusic(const json& value) {
  const std::string path = "music";
  RequireObject(value, path);
  CheckFields(value, path, {"tempo", "stepsPerBeat", "loop", "instruments", "patterns", "tracks"});
  Music music;
  if (!value.contains("tempo")) Fail("music.tempo", "missing (beats per minute)");
  double tempo = Number(value, "tempo", path, 120, 20, 400);
  // At tempo 120 with 4 steps per beat a step lasts 0.125 s.
  music.stepSeconds = 60.0 / tempo / Integer(value, "stepsPerBeat", path, 4, 1, 32);
  music.loop = Bool(value, "loop", path, false);
  auto instruments = ReadInstruments(value);
  static const json kNoPatterns = json::object();
  const json& patterns = value.contains("patterns") ? value["patterns"] : kNoPatterns;
  if (value.contains("patterns")) RequireObject(patterns, "music.patterns");
  if (!value.contains("tracks") || !value["tracks"].is_array() || value["tracks"].empty())
    Fail("music.tracks", "expected a list of one or more tracks");
  for (size_t i = 0; i < value["tracks"].size(); ++i) {
    music.tracks.push_back(ReadTrack(value["tracks"][i], Item("music.tracks", i), instruments, patterns));
    music.steps = std::max(music.steps, music.tracks.back().steps);
  }
  // All tracks start over together, so a track of 60 steps beside one of 64 would leave a gap of 4
  // steps in each round.
  if (music.loop) {
    for (size_t i = 0; i < music.tracks.size(); ++i)
      if (music.tracks[i].steps != music.steps)
        Fail(Item("music.tracks", i) + ".notes",
             "a looping piece needs every track the same length: this one lasts " +
                 std::to_string(music.tracks[i].steps) + " steps, the longest " +
                 std::to_string(music.steps));
  }
  return music;
}

// Feedback echo over `buffer` in place.
void ApplyEcho(const Track& track, int sampleRate, std::vector<float>& buffer) {
  // At least one sample, since a delay of 0 would make `line` read the value it is about to write.
  size_t delay = std::max<size_t>(1, size_t(std::llround(track.echoDelay * sampleRate)));
  std::vector<float> line(buffer.size(), 0.0f);
  // `line` holds the echoes alone, each fed from the input and from itself one delay earlier. With
  // feedback 0.3 and mix 0.3, a click of 1 comes back as 0.3, then 0.09, then 0.027. The input is
  // read before the loop below changes it.
  for (size_t i = delay; i < buffer.size(); ++i)
    line[i] = buffer[i - delay] + float(track.echoFeedback) * line[i - delay];
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] += float(track.echoMix) * line[i];
}

// How long an echo rings on after the last note, until it is 40 dB down.
double EchoTail(const Track& track) {
  if (!track.echo || track.echoMix <= 0) return 0;
  // So little feedback leaves one repeat worth hearing. It also keeps a feedback of 0 away from
  // the logarithm.
  if (track.echoFeedback <= 0.01) return track.echoDelay;
  // The number of repeats until the level is down to 0.01. Feedback 0.3 gives 4, so a delay of
  // 0.25 s rings for 0.25 * 5 = 1.25 s; the result is capped at 4 s.
  double repeats = std::ceil(std::log(0.01) / std::log(track.echoFeedback));
  return std::min(track.echoDelay * (repeats + 1), 4.0);
}

int64_t StepSample(const Music& music, int step, int sampleRate) {
  // Worked out from the start of the piece each time, so rounding errors do not add up over many
  // steps.
  return std::llround(step * music.stepSeconds * sampleRate);
}

void RenderTrack(const Music& music, const Track& track, int sampleRate, int cycles,
                 std::vector<float>& buffer) {
  const int64_t cycleSamples = StepSample(music, music.steps, sampleRate);
  uint32_t counter = 0;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    for (const auto& event : track.events) {
      // Counts on through rests and into the second cycle, so repeated noise hits do not all sound
      // the same. The notes of one chord share a seed.
      ++counter;
      Strike strike;
      strike.firstSample = cycle * cycleSamples + StepSample(music, event.step, sampleRate);
      // The difference of two rounded positions and not a rounded length, so a note ends on the
      // very sample where the next begins.
      strike.sampleCount = StepSample(music, event.step + event.length, sampleRate) -
                           StepSample(music, event.step, sampleRate);
      // The instrument's own volume is left out because RenderStrike multiplies it in.
      strike.gain = event.volume * track.volume;
      strike.seed = track.instrument.seed + counter * 7919u;
      if (event.hit) {
        strike.frequency = track.instrument.frequency.value_or(0);
        RenderStrike(track.instrument, strike, sampleRate, buffer);
      }
      for (double frequency : event.frequencies) {
        strike.frequency = frequency;
        RenderStrike(track.instrument, strike, sampleRate, buffer);
      }
    }
  }
}

double MusicSeconds(const Music& music) {
  double tail = 0;
  // A looping piece gets no tail: extra time at the end would break the rhythm at the seam.
  if (!music.loop)
    for (const auto& track : music.tracks) tail = std::max(tail, EchoTail(track));
  return music.steps * music.stepSeconds + tail;
}

// A looping piece is rendered twice over and the second pass kept, so echoes from the end
// of the loop ring on into its start.
void RenderMusic(const Music& music, int sampleRate, std::vector<float>& mix) {
  const size_t cycleSamples = size_t(StepSample(music, music.steps, sampleRate));
  const int cycles = music.loop ? 2 : 1;
  const size_t offset = music.loop ? cycleSamples : 0;
  for (const auto& track : music.tracks) {
    // Each track has its own buffer so that its echo does not pick up the other tracks. For a loop
    // it holds both cycles, and `offset` skips the first.
    std::vector<float> buffer(music.loop ? 2 * cycleSamples : mix.size(), 0.0f);
    RenderTrack(music, track, sampleRate, cycles, buffer);
    if (track.echo) ApplyEcho(track, sampleRate, buffer);
    // Both limits are needed: the mix can be longer than the music when a sound effect voice lasts
    // longer.
    for (size_t i = 0; i < mix.size() && offset + i < buffer.size(); ++i) mix[i] += buffer[offset + i];
  }
}

// ---- the clip --------------------------------------------------------------------------

std::vector<int16_t> Finish(std::vector<float>& mix, double volume, std::optional<double> normalize) {
  float peak = 0;
  for (float& sample : mix) {
    // A single infinite or NaN sample would otherwise spoil the peak, and with it the gain for the
    // whole clip.
    if (!std::isfinite(sample)) sample = 0;
    sample *= float(volume);
    peak = std::max(peak, std::abs(sample));
  }
  double gain = 1;
  // Normalizing works both ways: a peak of 0.5 with normalize 0.9 gives a gain of 1.8. Without it
  // only loud mixes change: a peak of 1.96 gives 0.5, while 0.7 is left alone. The test for a peak
  // above 0 keeps silence from dividing by zero.
  if (normalize && peak > 0)
    gain = *normalize / peak;
  else if (peak > kSafePeak)
    gain = kSafePeak / peak;
  std::vector<int16_t> samples(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    // Catches rounding that ends just above 1, which would not fit 16 bits after scaling. Results
    // lie between -32767 and 32767.
    double value = std::clamp(mix[i] * gain, -1.0, 1.0);
    samples[i] = int16_t(std::lround(value * 32767.0));
  }
  return samples;
}

RenderedSound RenderDescription(const json& description) {
  RequireObject(description, "");
  CheckFields(description, "", {"sampleRate", "volume", "normalize", "loop", "voices", "music"});
  RenderedSound sound;
  sound.sampleRate = Integer(description, "sampleRate", "", 44100, 8000, 96000);
  double volume = Number(description, "volume", "", 1, 0, 4);
  std::optional<double> normalize;
  if (description.contains("normalize")) normalize = Number(description, "normalize", "", 1, 0.01, 1);
  if (!description.contains("voices") && !description.contains("music"))
    Fail("(top level)", "needs \"voices\" (sound effects) or \"music\" (note sequences), or both");

  std::vector<Voice> voices;
  if (description.contains("voices")) voices = ReadVoices(description["voices"]);
  std::optional<Music> music;
  if (description.contains("music")) music = ReadMusic(description["music"]);

  // The clip lasts as long as its longest part, whether that is the music with its echo tail or a
  // voice.
  double seconds = music ? MusicSeconds(*music) : 0;
  for (const auto& voice : voices) seconds = std::max(seconds, voice.start + voice.duration);
  // Checked before the mix is allocated, so it never holds more than 120 s, or 11,520,000 samples
  // at 96000 Hz.
  if (seconds > kMaxClipSeconds)
    Fail("(top level)",
         "the sound would last " + Format(seconds) + " s; the limit is " + Format(kMaxClipSeconds) + " s");

  std::vector<float> mix(size_t(std::llround(seconds * sound.sampleRate)), 0.0f);
  for (const auto& voice : voices) {
    Strike strike;
    strike.firstSample = std::llround(voice.start * sound.sampleRate);
    strike.sampleCount = std::llround(voice.duration * sound.sampleRate);
    // 0 tells RenderStrike to use white noise; ReadVoice has made sure that only noise arrives
    // without a frequency.
    strike.frequency = voice.tone.frequency.value_or(0);
    strike.seed = voice.tone.seed;
    RenderStrike(voice.tone, strike, sound.sampleRate, mix);
  }
  sound.loop = Bool(description, "loop", "", false);
  if (music) {
    RenderMusic(*music, sound.sampleRate, mix);
    // Either flag makes the clip loop, but only the one inside "music" carries echoes over the
    // seam.
    sound.loop = sound.loop || music->loop;
  }
  sound.samples = Finish(mix, volume, normalize);
  return sound;
}

}  // namespace

// The border where exceptions end: a bad field, or a standard exception such as a JSON error,
// becomes nullopt with `error` set. A bad field reads as source, field path, message.
std::optional<RenderedSound> Synth::Render(const nlohmann::json& description, std::string& error,
                                           std::string_view source) {
  try {
    return RenderDescription(description);
  } catch (const DescriptionError& problem) {
    error = std::string(source) + ": " + problem.field + ": " + problem.message;
  } catch (const std::exception& problem) {
    error = std::string(source) + ": " + problem.what();
  }
  return std::nullopt;
}

std::optional<nlohmann::json> Synth::ReadDescription(const std::filesystem::path& file, std::string& error) {
  return ReadJsonFile(file, error);
}

std::optional<RenderedSound> Synth::RenderFile(const std::filesystem::path& file, std::string& error) {
  auto description = ReadDescription(file, error);
  if (!description) return std::nullopt;
  return Render(*description, error, file.string());
}

// Accepts a letter in either case, an optional # or b, and one octave digit; anything else gives
// nullopt.
std::optional<double> Synth::NoteFrequency(std::string_view name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t at = 1;
  if (name[at] == '#')
    ++semitone, ++at;
  else if (name[at] == 'b' && name.size() == 3)
    --semitone, ++at;
  // The position is tested first: for "A#" it already stands past the end, and the name must not
  // be read there.
  if (at != name.size() - 1 || name[at] < '0' || name[at] > '9') return std::nullopt;
  // Octaves start at C. A4 is 5 * 12 + 9 = 69, which gives 440 Hz, and C#5 is 73, about 554 Hz.
  // Cb4 comes out as 59, the same as B3.
  int midi = (name[at] - '0' + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace engine
