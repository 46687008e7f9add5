#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PathText.h"
#include "tests/cli/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace sw::cli::test {
namespace {

// Closes a handle when it goes.
struct Handle {
  HANDLE value = INVALID_HANDLE_VALUE;
  ~Handle() {
    if (value != INVALID_HANDLE_VALUE && value != nullptr) {
      ::CloseHandle(value);
    }
  }
};

// A file the child inherits as one of its standard handles.
void OpenInherited(Handle& handle, const std::string& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  handle.value = ::CreateFileA(
      path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
      &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle.value == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot open " + path);
  }
}

// One argument as the C runtime splits a command line: quoted when it must be, with the
// backslashes before a quote (and before the closing quote) doubled.
std::string Quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
    return arg;
  }
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

// The text a program wrote in text mode, with its "\r\n" line ends as "\n" again.
std::string AsText(std::string bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' || i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
      text += bytes[i];
    }
  }
  return text;
}

// The folder of this test program.
std::string OwnFolder() {
  std::vector<char> buffer(32768);
  const DWORD length =
      ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) {
    throw std::runtime_error("cannot tell the test program's own path");
  }
  std::string path(buffer.data(), length);
  return path.substr(0, path.find_last_of("\\/"));
}

}  // namespace

std::filesystem::path ProgramPath() {
  // Built beside the tests: its place relative to this program's, with Windows separators.
  std::string relative = SW_CLI_PROGRAM_RELATIVE;
  for (char& c : relative) {
    c = c == '/' ? '\\' : c;
  }
  return OwnFolder() + "\\" + relative;
}

ProgramRun RunProgram(const std::vector<std::string>& args,
                      const std::filesystem::path& workingFolder) {
  const sw::test::TempFolder capture;
  const std::string outFile = capture / "out";
  const std::string errFile = capture / "err";
  const std::string program = platform::PathText(ProgramPath());
  ProgramRun run;
  {
    Handle in;
    Handle out;
    Handle err;
    OpenInherited(in, "NUL", false);
    OpenInherited(out, outFile, true);
    OpenInherited(err, errFile, true);

    std::string commandLine = Quoted(program);
    for (const std::string& arg : args) {
      commandLine += " " + Quoted(arg);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.value;
    startup.hStdOutput = out.value;
    startup.hStdError = err.value;
    PROCESS_INFORMATION child{};
    const std::string folder =
        workingFolder.empty() ? std::string() : platform::PathText(workingFolder);
    if (::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         folder.empty() ? nullptr : folder.c_str(), &startup, &child) == 0) {
      throw std::runtime_error("cannot start " + program);
    }
    const Handle process{child.hProcess};
    const Handle thread{child.hThread};
    ::WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0;
    run.status = ::GetExitCodeProcess(child.hProcess, &code) != 0 ? static_cast<int>(code) : -1;
  }
  run.out = AsText(sw::test::ReadBytes(outFile));
  run.err = AsText(sw::test::ReadBytes(errFile));
  return run;
}

}  // namespace sw::cli::test
