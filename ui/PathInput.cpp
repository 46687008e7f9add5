#include "ui/PathInput.h"

namespace sw::ui {

std::string ResolveTypedPath(const std::string& typed, const std::filesystem::path& startFolder) {
  const std::filesystem::path path(typed);
  if (typed.empty() || path.is_absolute()) {
    return typed;
  }
  return (startFolder / path).string();
}

}  // namespace sw::ui
