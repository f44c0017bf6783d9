#pragma once
// The scripted input of a headless run (--input FILE): which actions go down and up at which frame.
//
//   # comment; also allowed after a line's content
//   10 D Left down        <- action "D Left" goes down at frame 10
//   25 D Left up
//   30 pointer 640 360 down   <- a touch at screen pixel (640, 360) of the 1280x720 logical screen
//
// Frames are whole numbers from 0 and must not decrease from line to line. The action name is everything
// between the frame and the last word, with runs of spaces read as one. "pointer" is reserved for touches.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class InputScript {
 public:
  /// Size of the logical screen that pointer positions refer to, in pixels.
  static constexpr Vec2 kScreenSize{1280, 720};

  struct Event {
    enum class Kind { Action, Pointer };
    int frame = 0;
    Kind kind = Kind::Action;
    std::string action;  ///< for Kind::Action
    Vec2 position;       ///< for Kind::Pointer, logical screen pixels from the top left
    bool down = false;
    int line = 0;  ///< 1-based line of the file, for messages
  };

  /// Reads the file at `path`. On failure returns nullopt and sets `error` ("FILE:LINE: what is wrong").
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
  /// Reads script text; `fileNameForErrors` starts every error message.
  static std::optional<InputScript> Parse(std::string_view text, const std::string& fileNameForErrors,
                                          std::string& error);

  /// The line that Parse reads back as `event` (without its line number or a newline).
  static std::string FormatEvent(const Event& event);

  /// The events of one frame, in file order.
  std::vector<Event> EventsAt(int frame) const;
  /// All events, in file order (so by frame).
  const std::vector<Event>& Events() const { return events; }
  /// The frame of the last event, or -1 when there is none.
  int LastFrame() const { return events.empty() ? -1 : events.back().frame; }

 private:
  std::vector<Event> events;
};

}  // namespace engine
