// The parts of starting a program that every system shares: its pipes read out, a whole run.
#include "devtools/ProgramRun.h"

#include <sstream>
#include <thread>

namespace sw::devtools {
namespace {

// Reads one pipe to its end into text, or throws what it held away where text is null.
template <typename Read>
void Drain(Read read, std::string* text) {
  std::string thrownAway;
  std::string& into = text != nullptr ? *text : thrownAway;
  while (read(into)) {
    if (text == nullptr) {
      thrownAway.clear();
    }
  }
}

#ifdef _WIN32
// Text that a program wrote in text mode, with its "\r\n" line ends as "\n" again.
std::string AsText(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' || i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
      text += bytes[i];
    }
  }
  return text;
}
#endif

}  // namespace

void StartedProgram::ReadToEnd(std::string* out, std::string* err) {
  const auto readOutput = [this](std::string& text) { return ReadOutput(text); };
  const auto readError = [this](std::string& text) { return ReadError(text); };
  const bool output = output_ == Stream::Pipe;
  const bool error = error_ == Stream::Pipe;
  if (output && error) {
    std::thread errors([&] { Drain(readError, err); });
    Drain(readOutput, out);
    errors.join();
  } else if (output) {
    Drain(readOutput, out);
  } else if (error) {
    Drain(readError, err);
  }
}

int StartedProgram::Wait() {
  if (!status_) {
    EndInput();
    ReadToEnd(nullptr, nullptr);
    status_ = WaitForEnd();
  }
  return *status_;
}

std::vector<std::string> ProgramRun::OutLines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

ProgramRun RunProgram(const ProgramStart& start) {
  StartedProgram program(start);
  program.EndInput();
  ProgramRun run;
  program.ReadToEnd(&run.out, &run.err);
  run.status = program.Wait();
#ifdef _WIN32
  run.out = AsText(run.out);
  run.err = AsText(run.err);
#endif
  return run;
}

}  // namespace sw::devtools
