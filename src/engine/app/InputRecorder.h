#pragma once
// Writes a run's input as it happens, as a replay (see ReplayFile.h): the header first, then every action
// press and release, pointer press and release, and check, each line as it comes. Checks flush the
// file, so a run that ends badly keeps its recording up to the last check.
#include <fstream>
#include <string>

#include "engine/app/StateHash.h"
#include "engine/input/InputScript.h"

namespace engine {

class InputRecorder {
 public:
  /// Starts `file` with `header` (ReplayFile::FormatHeader); false with `error` when it cannot be written.
  bool Open(const std::string& file, const std::string& header, std::string& error);
  bool IsOpen() const { return out.is_open(); }
  void Event(const InputScript::Event& event);
  void Check(int frame, const StateHash::Snapshot& snapshot);
  /// Ends the file; false with `error` when not all of it could be written.
  bool Close(std::string& error);

 private:
  void Line(const std::string& line);

  std::ofstream out;
  std::string path;
};

}  // namespace engine
