/*
 * Runs the recording, replaying or check updating of one run through a single shared Session.
 * Prepare resets it and loads the replay, Start picks the mode, EndFrame follows each frame, and
 * Finish writes the result and ends the mode; they must be called in that order. While recording,
 * input arrives through observers on ActionMap and UiEvents and through Scripted, and is stamped
 * with the session's current frame. In the other modes checks are compared with the replay's or
 * gathered for a rewrite.
 */
#include "engine/app/ReplaySession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/app/InputRecorder.h"
#include "engine/app/ReplayFile.h"
#include "engine/app/ReplaySettings.h"
#include "engine/app/StateHash.h"
#include "engine/base/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/object/SaveStore.h"
#include "engine/ui/UiEvents.h"

namespace engine {
namespace {
enum class Mode { None, Record, Replay, Update };

struct Session {
  Mode mode = Mode::None;
  std::string file;
  std::optional<ReplayFile> replay;
  std::size_t nextCheck = 0;                 // replay: the first check not yet compared
  std::vector<ReplayFile::Check> newChecks;  // update: the checks taken
  InputRecorder recorder;
  int frame = 0;  // the frame being run
  bool drifted = false;
};
Session& S() {
  static Session session;
  return session;
}

// Three decimals, as in a check line, so a live position and one read back from a file can be
// compared as text.
std::string Position(Vec2 at) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f,%.3f", double(at.x), double(at.y));
  return text;
}

void RecordAction(const std::string& action, bool down) {
  InputScript::Event event;
  // EndFrame sets this to the number of frames run, which is also the index of the next frame
  // counted from 0: after 130 frames, new input belongs to frame 130.
  event.frame = S().frame;
  event.action = action;
  event.down = down;
  S().recorder.Event(event);
}

// A script has one pointer: the mouse and the first finger both play as it.
void RecordPress(int pointerId, Vec2 at, bool down) {
  if (pointerId != UiEvents::kMousePointer && pointerId != 0) return;
  InputScript::Event event;
  event.frame = S().frame;
  event.kind = InputScript::Event::Kind::Pointer;
  // A press outside the screen is recorded at its nearest edge.
  event.position = {std::clamp(at.x, 0.f, InputScript::kScreenSize.x),
                    std::clamp(at.y, 0.f, InputScript::kScreenSize.y)};
  event.down = down;
  S().recorder.Event(event);
}

bool StartRecording(const LaunchOptions& options, const std::string& gameName, std::string& error) {
  const std::string header = ReplayFile::FormatHeader(gameName, ReplaySettings::Record(options));
  if (!S().recorder.Open(options.recordFile, header, error)) return false;
  // The observers are set after the file opened, so a failed start leaves none behind.
  ActionMap::SetHeldObserver(RecordAction);
  UiEvents::SetPressObserver(RecordPress);
  return true;
}

// The replay starts from the saved values its run started from, unless the store it was given has its own.
void StartReplay() {
  const ReplayFile& replay = *S().replay;
  // Another version brings a warning and the replay still runs; the checks decide whether it
  // really drifts.
  if (const auto* version = replay.Find("version");
      version && version->value != ReplaySettings::GameVersion())
    Log::Warning(S().file + ": recorded with version " + version->value + ", this is " +
                 ReplaySettings::GameVersion() + "; it may drift");
  const auto saved = ReplaySettings::SavedAtStart(replay);
  const auto current = SaveStore::All();
  // Recorded values go into an empty store only. A store with values of its own is left alone, and
  // a warning follows if they differ from the recorded ones.
  if (current.empty()) {
    for (const auto& [key, value] : saved) {
      if (const int* i = std::get_if<int>(&value))
        SaveStore::SetInt(key, *i);
      else
        SaveStore::SetFloat(key, std::get<float>(value));
    }
  } else if (current != saved) {
    Log::Warning(S().file + ": the replay starts from the saved progress in " + SaveStore::Path().string() +
                 ", not from the recorded one; it may drift");
  }
}

bool CompareCheck(int framesRun) {
  const auto& checks = S().replay->Checks();
  // A reference, so the place in the list carries over to later frames. Checks of earlier frames
  // are skipped, and a frame without a check counts as a match.
  auto& next = S().nextCheck;
  while (next < checks.size() && checks[next].frame < framesRun) ++next;
  if (next == checks.size() || checks[next].frame != framesRun) return true;
  const ReplayFile::Check& expected = checks[next++];
  const StateHash::Snapshot got = StateHash::Take();
  // The hash alone decides; the recorded position serves the message.
  if (got.hash == expected.hash) return true;
  const Vec2 at = got.position.value_or(Vec2{});
  std::string message = "replay drifted at frame " + std::to_string(framesRun) + ": expected " +
                        Position(expected.position) + " got " + Position(at);
  if (Position(at) == Position(expected.position)) message += " (the position matches; other state differs)";
  Log::Error(message + " [" + S().file + ":" + std::to_string(expected.line) + "]");
  S().drifted = true;
  return false;
}

// Records or updates need a check: a recording writes it at once, an update keeps it for the rewrite.
void TakeCheck(int framesRun) {
  if (S().mode != Mode::Record && S().mode != Mode::Update) return;
  // The state is hashed after the mode test, so a plain run does not pay for it.
  const StateHash::Snapshot snapshot = StateHash::Take();
  if (S().mode == Mode::Record)
    S().recorder.Check(framesRun, snapshot);
  else
    S().newChecks.push_back({framesRun, snapshot.hash, snapshot.position.value_or(Vec2{}), 0});
}

bool WriteUpdatedReplay(std::string& error) {
  const std::filesystem::path file = S().file;
  // The temporary file sits in the same folder, so the rename below does not have to cross file
  // systems.
  const std::filesystem::path temporary = file.string() + ".new";
  {
    // The inner block closes the stream before the rename, as Windows may refuse to move a file
    // that is still open.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << S().replay->WithChecks(S().newChecks);
    // Flushing here brings out write errors while the old replay is still untouched.
    if (!out.flush()) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  // All or nothing: the old replay stays until the new one is whole.
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  Log::Info("updated the " + std::to_string(S().newChecks.size()) + " checks of " + file.string());
  return true;
}
}  // namespace

bool ReplaySession::Prepare(LaunchOptions& options, std::string& error) {
  // Clears whatever an earlier run left, including its drift flag and checks.
  S() = {};
  // This comes before the early return below, which would otherwise let a lone --replay-update
  // pass unnoticed.
  if (options.replayUpdate && options.replayFile.empty()) {
    error = "--replay-update needs --replay FILE";
    return false;
  }
  if (options.replayFile.empty()) return true;
  if (!options.recordFile.empty()) {
    error = "--record and --replay cannot be used together (--replay-update rewrites a replay's checks)";
    return false;
  }
  if (!options.inputFile.empty()) {
    error = "--replay plays the replay's own input; leave out --input";
    return false;
  }
  auto replay = ReplayFile::Load(options.replayFile, error);
  if (!replay || !ReplaySettings::Apply(*replay, options.replayFile, options, error)) return false;
  // A replay is also a valid input file, so the ordinary script input plays it.
  options.inputFile = options.replayFile;
  // A negative count means no length was asked for. A recording of 131 frames replays for 191, but
  // an update stops at 131 so that its last check does not land past the recording.
  if (options.frames < 0) options.frames = replay->EndFrame() + (options.replayUpdate ? 0 : kTail);
  // Stored last, so a replay that failed to load or apply never reaches Start.
  S().replay = std::move(replay);
  return true;
}

bool ReplaySession::KeepsProgressInMemory(const LaunchOptions& options) {
  return !options.replayFile.empty() && !options.saveDir;
}

bool ReplaySession::Start(const LaunchOptions& options, const std::string& gameName, std::string& error) {
  // Prepare has already refused a recording together with a replay, so the order of these two
  // cases does not matter.
  if (!options.recordFile.empty()) {
    S().mode = Mode::Record;
    S().file = options.recordFile;
    return StartRecording(options, gameName, error);
  }
  if (options.replayFile.empty()) return true;
  S().mode = options.replayUpdate ? Mode::Update : Mode::Replay;
  S().file = options.replayFile;
  if (!S().replay) {
    error = "the replay " + options.replayFile + " was not read: options come through Application::ParseArgs";
    return false;
  }
  StartReplay();
  return true;
}

void ReplaySession::Scripted(const InputScript::Event& event) {
  if (S().mode == Mode::Record) S().recorder.Event(event);
}

bool ReplaySession::EndFrame(int framesRun) {
  S().frame = framesRun;
  // Compared after every frame, not just at multiples of kCheckEvery, because a recording's last
  // check can fall on any frame.
  if (S().mode == Mode::Replay) return CompareCheck(framesRun);
  if (framesRun % kCheckEvery == 0) TakeCheck(framesRun);
  return true;
}

bool ReplaySession::Finish(int framesRun) {
  Session& s = S();
  // A run of 130 frames has checks at 60 and 120 and gets its last one here. A run of 120 already
  // has it, and a second check of the same frame would make Parse refuse the file. In Replay mode
  // TakeCheck does nothing.
  if (framesRun > 0 && framesRun % kCheckEvery != 0) TakeCheck(framesRun);
  std::string error;
  bool ok = !s.drifted;
  if (s.mode == Mode::Record) {
    // The observers go before the file closes, so later input no longer reaches the recorder.
    ActionMap::SetHeldObserver(nullptr);
    UiEvents::SetPressObserver(nullptr);
    ok = s.recorder.Close(error);
  } else if (s.mode == Mode::Update) {
    ok = WriteUpdatedReplay(error);
  }
  if (!error.empty()) Log::Error(error);
  // With the mode back at None, further calls take no checks and write nothing.
  s.mode = Mode::None;
  return ok;
}

}  // namespace engine
