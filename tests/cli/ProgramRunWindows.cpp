#include <windows.h>

#include <stdexcept>
#include <string>

#include "tests/cli/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace sw::cli::test {
namespace {

// A handle the child inherits, closed when it goes.
struct Inherited {
  HANDLE value = INVALID_HANDLE_VALUE;
  Inherited(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    value = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                          disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (value == INVALID_HANDLE_VALUE) {
      throw std::runtime_error("cannot open a file for the program's standard handles");
    }
  }
  ~Inherited() { ::CloseHandle(value); }
  Inherited(const Inherited&) = delete;
  Inherited& operator=(const Inherited&) = delete;
};

// Text of the tests (ASCII paths and arguments, or names in the ANSI code page).
std::wstring Wide(const std::string& text) {
  if (text.empty()) {
    return {};
  }
  const int length =
      ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// One argument as the program's command line parser reads it back: quoted, with the
// backslashes before a quote doubled.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

std::string WithoutCarriageReturns(std::string text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') {
      lines += text[i];
    }
  }
  return lines;
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& args,
                      const std::filesystem::path& workingFolder) {
  const sw::test::TempFolder capture;
  const std::wstring program = ProgramPath().wstring();
  ProgramRun run;
  {
    const Inherited in(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const Inherited out(Wide(capture / "out"), GENERIC_WRITE, CREATE_ALWAYS);
    const Inherited err(Wide(capture / "err"), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.value;
    startup.hStdOutput = out.value;
    startup.hStdError = err.value;
    std::wstring line;
    AppendQuoted(line, program);
    for (const std::string& arg : args) {
      line += L' ';
      AppendQuoted(line, Wide(arg));
    }
    const std::wstring folder = workingFolder.empty() ? std::wstring() : workingFolder.wstring();
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         folder.empty() ? nullptr : folder.c_str(), &startup, &process) == 0) {
      throw std::runtime_error("cannot start " + ProgramPath().string());
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    run.status = ::GetExitCodeProcess(process.hProcess, &code) != 0 ? static_cast<int>(code) : -1;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  // A console program's lines end in CR LF on Windows; the tests compare lines.
  run.out = WithoutCarriageReturns(sw::test::ReadBytes(capture.Path() / "out"));
  run.err = WithoutCarriageReturns(sw::test::ReadBytes(capture.Path() / "err"));
  return run;
}

}  // namespace sw::cli::test
