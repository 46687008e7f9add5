/*
 * Starts the running test program a second time on Windows and keeps its process handle and the
 * parent's ends of two pipes. The test filter travels on the command line, the role and argument
 * in the environment block. One pipe feeds the child's input; the other brings back its output and
 * errors together, which ReadMore appends to pending_. Finish closes the input, reads the output
 * and only then waits for the exit code; the destructor calls it where the caller did not.
 */
#include <windows.h>

#include <string>
#include <system_error>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace sw::test {

struct ChildProcess::System {
  HANDLE process = nullptr;
  DWORD id = 0;
  HANDLE input = nullptr;   // the write end of the child's standard input
  HANDLE output = nullptr;  // the read end of its standard output and error

  // Null handles are skipped: the constructor may throw before they are filled, and Finish has
  // already closed and cleared the input.
  ~System() {
    for (HANDLE handle : {process, input, output}) {
      if (handle != nullptr) {
        ::CloseHandle(handle);
      }
    }
  }
};

namespace {

// Call it straight after the failed call, since another system call may overwrite the last error.
[[noreturn]] void Fail(const char* what) {
  throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

// Closes a handle when it goes.
struct Handle {
  HANDLE value = nullptr;
  ~Handle() {
    if (value != nullptr) {
      ::CloseHandle(value);
    }
  }
};

// A pipe whose one end the child inherits; the other stays ours only.
void MakePipe(Handle& read, Handle& write, bool childReads) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (::CreatePipe(&read.value, &write.value, &inherit, 0) == 0) {
    Fail("CreatePipe");
  }
  // A child that inherited the write end of its own input would never see that input end, even
  // after Finish closes ours.
  if (::SetHandleInformation(childReads ? write.value : read.value, HANDLE_FLAG_INHERIT, 0) == 0) {
    Fail("SetHandleInformation");
  }
}

std::wstring Widened(const std::string& text) {
  return {text.begin(), text.end()};  // the filter and the variables' names are ASCII
}

std::wstring ThisProgram() {
  std::vector<wchar_t> buffer(32768);
  const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), buffer.size());
  // A path that does not fit is cut and reported with the buffer's size, so that length counts as
  // a failure too.
  if (length == 0 || length >= buffer.size()) {
    Fail("GetModuleFileNameW");
  }
  return {buffer.data(), length};
}

// A value in the ANSI code page, as the child's getenv gives it back.
std::wstring FromAnsi(const std::string& text) {
  // The conversion fails on a length of zero, so empty text must not reach it.
  if (text.empty()) {
    return {};
  }
  // The first call only measures. No terminator is counted, because the source length is given
  // explicitly.
  const int length =
      ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// This process's environment block with the child's role and argument in place of any others.
std::wstring ChildEnvironment(const std::string& role, const std::string& argument) {
  const std::wstring roleEntry = Widened(detail::kRoleVariable) + L"=";
  const std::wstring argumentEntry = Widened(detail::kArgumentVariable) + L"=";
  std::wstring block;
  wchar_t* strings = ::GetEnvironmentStringsW();
  // The block is a row of null-ended strings, and an empty one ends it.
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
    const std::wstring text = entry;
    // The prefix includes the equals sign, so a variable whose longer name merely starts the same
    // way is kept.
    if (text.rfind(roleEntry, 0) != 0 && text.rfind(argumentEntry, 0) != 0) {
      block += text;
      block += L'\0';
    }
  }
  ::FreeEnvironmentStringsW(strings);
  block += roleEntry + FromAnsi(role) + L'\0';
  block += argumentEntry + FromAnsi(argument) + L'\0';
  // This second null in a row ends the block.
  block += L'\0';
  return block;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& role, const std::string& argument)
    : system_(std::make_unique<System>()) {
  // The child's ends stay in these holders and close when the constructor returns. A write end of
  // the output left open here would keep ReadMore from ever seeing the end.
  Handle childInput;
  Handle input;
  Handle output;
  Handle childOutput;
  MakePipe(childInput, input, true);
  MakePipe(output, childOutput, false);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput.value;
  startup.hStdOutput = childOutput.value;
  startup.hStdError = childOutput.value;
  const std::wstring program = ThisProgram();
  // The path is quoted because it may hold spaces, and the string is not const because
  // CreateProcessW may write into it.
  std::wstring commandLine = L"\"" + program + L"\" " + Widened(detail::CurrentTestFilter());
  std::wstring environment = ChildEnvironment(role, argument);
  PROCESS_INFORMATION started{};
  if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup,
                       &started) == 0) {
    Fail("CreateProcessW");
  }
  ::CloseHandle(started.hThread);
  system_->process = started.hProcess;
  system_->id = started.dwProcessId;
  system_->input = input.value;
  // The handle now belongs to system_; without this reset the holder would close it as well.
  input.value = nullptr;
  system_->output = output.value;
  output.value = nullptr;
}

ChildProcess::~ChildProcess() {
  if (system_->process != nullptr && !finished_) {
    Finish();
  }
}

std::uint64_t ChildProcess::Id() const noexcept {
  return system_->id;
}

bool ChildProcess::ReadMore() {
  char buffer[4096];
  DWORD got = 0;
  // A read fails once the child's write end is closed and the pipe is empty, so failure means the
  // end here and does not throw.
  if (::ReadFile(system_->output, buffer, sizeof buffer, &got, nullptr) == 0 || got == 0) {
    return false;
  }
  pending_.append(buffer, got);
  return true;
}

int ChildProcess::Finish() {
  if (finished_) {
    return exitCode_;
  }
  finished_ = true;
  ::CloseHandle(system_->input);
  system_->input = nullptr;
  // The output is read before the wait, because a child blocked on a full pipe would never exit.
  while (!Heard().empty()) {
  }
  ::WaitForSingleObject(system_->process, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(system_->process, &code);
  exitCode_ = static_cast<int>(code);
  return exitCode_;
}

}  // namespace sw::test
