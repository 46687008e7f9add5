// Typed paths made absolute against the start folder, and the path fields' browse buttons.
#include "ui/PathInput.h"

#include "platform/gui/Controls.h"
#include "platform/gui/OpenDialog.h"

namespace sw::ui {

std::string ResolveTypedPath(const std::string& typed, const std::filesystem::path& startFolder) {
  const std::filesystem::path path(typed);
  if (typed.empty() || path.is_absolute()) {
    return typed;
  }
  return (startFolder / path).string();
}

bool BrowseInto(platform::TOpenDialog& dialog, platform::TEdit& field) {
  if (!dialog.Execute()) {
    return false;
  }
  field.SetText(dialog.FileName());
  return true;
}

}  // namespace sw::ui
