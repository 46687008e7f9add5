// Starting another program and waiting for it, for the tests and the benchmarks alike.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sw::devtools {

// Where one of a started program's standard streams leads.
enum class Stream {
  Inherited,  // to this process's own
  Nothing,    // to the null device: an empty input, an output thrown away
  Pipe,       // to this process, which writes or reads it through StartedProgram
  Output,     // standard error only: where standard output leads
};

// A program to start and what it starts with. On Windows the arguments and the environment's
// values are text in the ANSI code page, as the program's own texts are.
struct ProgramStart {
  std::filesystem::path program;
  std::vector<std::string> arguments;   // after the program's own name; each arrives as given
  std::filesystem::path workingFolder;  // empty: this process's
  // Set for the program on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> environment;
  Stream input = Stream::Nothing;
  Stream output = Stream::Inherited;
  Stream error = Stream::Inherited;
};

// A program started with no shell between, waited for before this goes.
class StartedProgram {
 public:
  // Throws std::system_error when the program cannot be started.
  explicit StartedProgram(const ProgramStart& start);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  std::uint64_t Id() const noexcept;
  // Writes to its piped input; false when the program no longer reads it.
  bool Write(std::string_view bytes);
  // Ends its piped input: the program reads the end of it.
  void EndInput();
  // Waits for more of what it writes to its piped output (or error) and appends it to text;
  // false at the end, when the program has closed it (or ended).
  bool ReadOutput(std::string& text);
  bool ReadError(std::string& text);
  // Reads its piped output and error to their ends, both at once so that neither fills up
  // and stops the program; what they held goes to out and err, or is thrown away where null.
  void ReadToEnd(std::string* out, std::string* err);
  // Ends its input, throws away what it still writes to its pipes, and waits for it to end:
  // its exit status, -1 when a signal ended it.
  int Wait();
  // Waits at most bound for the program to end; whether it has (Wait then gives its status).
  bool WaitFor(std::chrono::milliseconds bound);
  // Ends the program at once, as one that hangs must be ended.
  void Kill();

  struct System;  // the system's handles of the program and of this side of its pipes

 private:
  int WaitForEnd();

  std::unique_ptr<System> system_;
  Stream output_;
  Stream error_;
  std::optional<int> status_;
};

// How a program that was run to its end ended, and what it wrote.
struct ProgramRun {
  int status = -1;  // its exit status; -1 when a signal ended it
  std::string out;  // its piped standard output (with its error, where that led there)
  std::string err;  // its piped standard error

  // The output split into lines, without their line ends.
  std::vector<std::string> OutLines() const;
};

// Starts the program, reads its piped output and error to their ends and waits for it. On
// Windows the text's "\r\n" line ends are read as "\n". Throws as StartedProgram does.
ProgramRun RunProgram(const ProgramStart& start);

// This process's own program file.
std::filesystem::path ThisProgram();

}  // namespace sw::devtools
