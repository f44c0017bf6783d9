#pragma once
// The sound synthesizer: turns a JSON sound description into 16-bit mono samples.
//
// The game ships no recorded audio. Every clip in assets/sounds/<name>.json is a description, rendered
// by the build (or once at first use) and kept as samples (SoundCache.h). Times are in seconds,
// frequencies in Hz, volumes in 0..1.
//
// A clip
//   {
//     "sampleRate": 44100,        optional, 8000..96000
//     "volume": 1.0,              optional master gain applied to the mix
//     "normalize": 0.8,           optional: scale the finished mix so its peak is this level
//     "loop": true,               optional: made to be played looping (looping music sets it too)
//     "voices": [ VOICE, ... ],   sound effects: one or more voices, mixed together
//     "music": MUSIC              optional; may be combined with "voices"
//   }
// The clip lasts until its last voice or note ends. A mix that would clip is scaled down
// to a peak of 0.98 (never hard-clipped), then converted to 16 bits.
// Any object may hold a "comment" string for notes to other designers; other unknown
// fields are errors, so typos are caught.
//
// A VOICE
//   {
//     "waveform": "square",       sine | square | triangle | saw | noise
//     "duty": 0.25,               square only: high part of the cycle, 0.05..0.95 (default 0.5)
//     "start": 0.0,               when the voice begins (default 0)
//     "duration": 0.2,            how long it sounds, release included
//     "frequency": 440,           Hz, or a note name: "A4", "C#5", "Eb3" (A4 = 440 Hz).
//                                 For noise it is how often a new random value is drawn;
//                                 leave it out for white noise.
//     "slide": { "to": 880, "curve": "exponential", "time": 0.1 },
//                                 pitch glide from "frequency" to "to" (Hz or note), or by
//                                 "semitones" instead of "to"; curve linear | exponential
//                                 (default exponential); "time" defaults to the duration.
//     "vibrato": { "rate": 6, "depth": 0.3, "delay": 0.1 },
//                                 rate in Hz, depth in semitones, delay before it starts
//     "envelope": { "attack": 0.005, "decay": 0.05, "sustain": 0.6, "release": 0.1 },
//                                 ADSR: times in seconds, sustain a level 0..1. The release
//                                 ends exactly at the end of the duration; on a very short
//                                 voice the stages shrink to fit.
//     "volume": 0.5,              default 0.5
//     "filter": { "type": "lowpass", "cutoff": 2000, "to": 400 },
//                                 one-pole lowpass | highpass; "to" sweeps the cutoff
//                                 (exponentially) over the duration
//     "seed": 7                   noise only: picks a different (but fixed) noise pattern
//   }
//
// MUSIC: note sequences on a step grid
//   {
//     "tempo": 120,               beats per minute
//     "stepsPerBeat": 4,          default 4: a step is a sixteenth note in 4/4
//     "loop": true,               default false. A looping piece must have every track the
//                                 same length; echoes and tails wrap around so the loop
//                                 point is seamless.
//     "instruments": { "lead": INSTRUMENT, ... },
//     "patterns": { "bassA": "A2 2, A3 2, ...", ... },   reusable note sequences
//     "tracks": [
//       { "instrument": "lead",   a name from "instruments", or an INSTRUMENT object
//         "notes": ["E5 4, D5 2, C5 2", "@bassA x2, r 8"],
//         "volume": 1.0,          track gain (default 1)
//         "transpose": 0,         semitones
//         "echo": { "delay": 0.25, "feedback": 0.3, "mix": 0.3 } }   optional
//     ]
//   }
// "notes" is a string, or an array of strings read one after the other (one per bar
// reads well). Items are separated by commas:
//   "C4 2"        note name and length in steps
//   "C4+E4+G4 8"  a chord
//   "r 4"         a rest
//   "x 2"         a hit at the instrument's own "frequency" (drums)
//   "C4 2 0.6"    optional third number: that note's volume (default 1)
//   "@bassA"      the notes of a pattern; "@bassA x4" repeats it four times
//
// An INSTRUMENT is a VOICE without "start" and "duration" (and "frequency" is only the
// pitch used by "x" hits). Each note plays the instrument for the note's length; a
// slide on an instrument should use "semitones" so it follows the note.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The samples of one rendered description.
struct RenderedSound {
  std::vector<int16_t> samples;  ///< mono
  int sampleRate = 44100;        ///< samples per second
  bool loop = false;             ///< the description asks to be played looping (music "loop")
};

class Synth {
 public:
  /// Renders `description`; the same description always gives the same samples.
  /// On a bad description returns nullopt and sets `error` to "<source>: <field>: <problem>",
  /// e.g. "assets/sounds/jump.json: voices[1].waveform: unknown waveform 'sqare'".
  static std::optional<RenderedSound> Render(const nlohmann::json& description, std::string& error,
                                             std::string_view source = "sound");

  /// Reads a description file without rendering it; nullopt with `error` set when it cannot be read or
  /// is not JSON.
  static std::optional<nlohmann::json> ReadDescription(const std::filesystem::path& file, std::string& error);

  /// Reads and renders a description file; JSON syntax errors are reported like field errors.
  static std::optional<RenderedSound> RenderFile(const std::filesystem::path& file, std::string& error);

  /// Frequency in Hz of a note name such as "A4", "C#5" or "Eb3"; nullopt when it is not one.
  static std::optional<double> NoteFrequency(std::string_view name);
};

}  // namespace engine
