// Starting a program on Windows: CreateProcessW, with pipes and the null device around it.
#include <windows.h>

#include <cwchar>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "devtools/ProgramRun.h"

namespace sw::devtools {
namespace {

// Starts a program with its three standard streams set up as asked and then talks to it through
// raw Windows handles. The constructor does the whole start: it prepares both ends of each stream,
// builds the command line and the environment block, and keeps the process handle and this side's
// pipe ends in System. Write, EndInput, ReadOutput and ReadError then work on those pipes, while
// WaitFor, Kill and WaitForEnd work on the process handle. A call that fails during the start is
// thrown as a std::system_error; after it, writing and reading report failure by returning false.
[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

// A handle, closed when it goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE value) : value_(value) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    // Without this test a move onto itself would close the handle and lose it.
    if (this != &other) {
      Close();
      value_ = std::exchange(other.value_, nullptr);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE Get() const noexcept { return value_; }
  // For calls that store a handle through a pointer. What is held already is overwritten without
  // being closed, so this is for an empty Handle.
  HANDLE* Out() noexcept { return &value_; }
  void Close() noexcept {
    if (value_ != nullptr && value_ != INVALID_HANDLE_VALUE) {
      ::CloseHandle(value_);
    }
    // Null afterwards, so that a second Close, or the destructor after Close, does nothing.
    value_ = nullptr;
  }

 private:
  HANDLE value_ = nullptr;
};

// Text in the ANSI code page in its wide form, as the program's C runtime gives it back.
std::wstring FromAnsi(const std::string& text) {
  // MultiByteToWideChar fails for a length of zero, so empty text is answered first.
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  // The first call only measures. As the size is given, no terminator is counted or written.
  const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return wide;
}

// One argument as the C runtime splits a command line: quoted when it must be, with the
// backslashes before a quote (and before the closing quote) doubled.
std::wstring Quoted(const std::wstring& argument) {
  // An empty argument must be quoted as well, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows what they mean. Before a quote, one
    // backslash becomes three, two for itself and one to escape the quote; before an ordinary
    // character the count stays as it was.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

// This process's environment block with the variables given in place of any of the same name
// (which Windows compares without regard to case).
std::wstring EnvironmentFor(const ProgramStart& start) {
  std::vector<std::wstring> names;
  for (const auto& [variable, value] : start.environment) {
    names.push_back(FromAnsi(variable));
  }
  std::wstring block;
  wchar_t* strings = ::GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    const std::wstring_view text = entry;
    // The search starts at the second character because Windows keeps entries such as
    // =C:=C:\folder, whose names begin with an equals sign.
    const std::wstring_view name = text.substr(0, text.find(L'=', 1));
    bool replaced = false;
    for (const std::wstring& variable : names) {
      replaced |= name.size() == variable.size() &&
                  ::_wcsnicmp(name.data(), variable.c_str(), name.size()) == 0;
    }
    if (!replaced) {
      block.append(text);
      block += L'\0';
    }
  }
  ::FreeEnvironmentStringsW(strings);
  for (const auto& [variable, value] : start.environment) {
    block += FromAnsi(variable) + L"=" + FromAnsi(value);
    block += L'\0';
  }
  // Each entry ends in its own null; this further one ends the block.
  block += L'\0';
  return block;
}

}  // namespace

// A stream that is not a pipe leaves its handle here null. With the error stream sent to the
// output, error stays null and both texts arrive through output.
struct StartedProgram::System {
  Handle process;
  DWORD id = 0;
  Handle input;   // the write end of the program's standard input
  Handle output;  // the read end of its standard output
  Handle error;   // the read end of its standard error
};

// When this throws, the destructor does not run, so nothing waits for a process that never
// started; the handles made so far are closed by their Handle objects.
StartedProgram::StartedProgram(const ProgramStart& start)
    : system_(std::make_unique<System>()), output_(start.output), error_(start.error) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // The program's ends of its streams, closed here once it has started.
  Handle programEnds[3];
  const auto lead = [&](Stream stream, DWORD standard, bool programReads, Handle& ours,
                        Handle& theirs) {
    if (stream == Stream::Nothing) {
      theirs = Handle(::CreateFileW(L"NUL", programReads ? GENERIC_READ : GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
      if (theirs.Get() == INVALID_HANDLE_VALUE) {
        Fail("cannot open NUL");
      }
    } else if (stream == Stream::Pipe) {
      Handle read;
      Handle write;
      if (::CreatePipe(read.Out(), write.Out(), &inherited, 0) == 0) {
        Fail("CreatePipe");
      }
      ours = std::move(programReads ? write : read);
      theirs = std::move(programReads ? read : write);
      // CreatePipe made both ends inheritable. Were our end inherited too, the program would hold
      // the write end of its own input and never see that input end.
      if (::SetHandleInformation(ours.Get(), HANDLE_FLAG_INHERIT, 0) == 0) {
        Fail("SetHandleInformation");
      }
    } else if (stream == Stream::Inherited) {
      // A copy the program inherits, whatever this process's own handle allows.
      HANDLE own = ::GetStdHandle(standard);
      if (own != nullptr && own != INVALID_HANDLE_VALUE &&
          ::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), theirs.Out(), 0,
                            TRUE, DUPLICATE_SAME_ACCESS) == 0) {
        Fail("DuplicateHandle");
      }
    }
  };
  lead(start.input, STD_INPUT_HANDLE, true, system_->input, programEnds[0]);
  lead(start.output, STD_OUTPUT_HANDLE, false, system_->output, programEnds[1]);
  if (start.error != Stream::Output) {
    lead(start.error, STD_ERROR_HANDLE, false, system_->error, programEnds[2]);
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = programEnds[0].Get();
  startup.hStdOutput = programEnds[1].Get();
  startup.hStdError = start.error == Stream::Output ? programEnds[1].Get() : programEnds[2].Get();
  const std::wstring program = start.program.wstring();
  // Kept in a std::wstring of its own because CreateProcessW may write into the command line it is
  // given.
  std::wstring commandLine = Quoted(program);
  for (const std::string& argument : start.arguments) {
    commandLine += L" " + Quoted(FromAnsi(argument));
  }
  std::wstring environment = EnvironmentFor(start);
  const std::wstring folder = start.workingFolder.wstring();
  PROCESS_INFORMATION started{};
  if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT, environment.data(),
                       folder.empty() ? nullptr : folder.c_str(), &startup, &started) == 0) {
    Fail("cannot start " + start.program.string());
  }
  ::CloseHandle(started.hThread);
  system_->process = Handle(started.hProcess);
  system_->id = started.dwProcessId;
}

StartedProgram::~StartedProgram() {
  Wait();
}

std::uint64_t StartedProgram::Id() const noexcept {
  return system_->id;
}

bool StartedProgram::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    // A pipe may take fewer bytes than offered, so the loop goes on with the rest until all are
    // written.
    if (::WriteFile(system_->input.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                    nullptr) == 0 ||
        written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

void StartedProgram::EndInput() {
  // Closing the only write end on this side is what lets the program read the end of its input. A
  // later Write fails on the null handle.
  system_->input.Close();
}

namespace {

bool ReadFrom(const Handle& handle, std::string& text) {
  if (handle.Get() == nullptr) {
    return false;
  }
  char buffer[4096];
  DWORD got = 0;
  // Blocks until the program has written something or closed its end, and adds at most 4096 bytes
  // a call, so a caller repeats it until it returns false.
  if (::ReadFile(handle.Get(), buffer, sizeof buffer, &got, nullptr) == 0 || got == 0) {
    return false;  // ERROR_BROKEN_PIPE: the program closed its end
  }
  text.append(buffer, got);
  return true;
}

}  // namespace

bool StartedProgram::ReadOutput(std::string& text) {
  return ReadFrom(system_->output, text);
}

bool StartedProgram::ReadError(std::string& text) {
  return ReadFrom(system_->error, text);
}

bool StartedProgram::WaitFor(std::chrono::milliseconds bound) {
  return status_.has_value() ||
         ::WaitForSingleObject(system_->process.Get(), static_cast<DWORD>(bound.count())) ==
             WAIT_OBJECT_0;
}

// Does not wait for the end and records no status. A program ended this way has exit code 1.
void StartedProgram::Kill() {
  if (!status_) {
    ::TerminateProcess(system_->process.Get(), 1);
  }
}

int StartedProgram::WaitForEnd() {
  ::WaitForSingleObject(system_->process.Get(), INFINITE);
  DWORD code = 0;
  // Windows codes are unsigned, so a large one turns negative: 0xC0000005 comes back as
  // -1073741819. A code that cannot be read gives -1.
  return ::GetExitCodeProcess(system_->process.Get(), &code) != 0 ? static_cast<int>(code) : -1;
}

std::filesystem::path ThisProgram() {
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  // A path that does not fit is cut and the buffer's size returned, so 32768 counts as a failure
  // and 32767 is the longest length accepted.
  if (length == 0 || length >= buffer.size()) {
    Fail("GetModuleFileNameW");
  }
  return std::wstring(buffer.data(), length);
}

}  // namespace sw::devtools
