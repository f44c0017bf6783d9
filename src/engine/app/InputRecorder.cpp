/*
 * Writes a replay through one output stream: Open puts down the header, events and checks add a
 * line apiece, and Close tells whether the writes held.
 */
#include "engine/app/InputRecorder.h"

#include "engine/app/ReplayFile.h"

namespace engine {

bool InputRecorder::Open(const std::string& file, const std::string& header, std::string& error) {
  // Binary mode keeps '\n' as one byte on Windows too.
  out.open(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write the recording '" + file + "'";
    return false;
  }
  path = file;
  out << header;
  out.flush();
  return true;
}

void InputRecorder::Event(const InputScript::Event& event) {
  Line(InputScript::FormatEvent(event));
}

void InputRecorder::Check(int frame, const StateHash::Snapshot& snapshot) {
  Line(ReplayFile::FormatCheck(frame, snapshot));
  out.flush();
}

void InputRecorder::Line(const std::string& line) {
  if (out.is_open()) out << line << '\n';
}

bool InputRecorder::Close(std::string& error) {
  if (!out.is_open()) return true;
  out.close();
  // A failed write leaves its mark on the stream, so this one test covers the earlier lines as
  // well as the closing flush.
  if (out) return true;
  error = "could not write all of the recording '" + path + "'";
  return false;
}

}  // namespace engine
