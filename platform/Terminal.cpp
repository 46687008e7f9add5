#include "platform/Terminal.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>

namespace sw::platform {
namespace {

FILE* File(StandardStream stream) {
  return stream == StandardStream::Output ? stdout : stderr;
}

}  // namespace

bool IsTerminal(StandardStream stream) {
#ifdef _WIN32
  return ::_isatty(::_fileno(File(stream))) != 0;
#else
  return ::isatty(::fileno(File(stream))) != 0;
#endif
}

void WriteText(StandardStream stream, std::string_view text) {
  FILE* file = File(stream);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
}

}  // namespace sw::platform
