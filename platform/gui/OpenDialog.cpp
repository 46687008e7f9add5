// The open dialog's filter read, and the open and folder dialogs shown through their presenter.
#include "platform/gui/OpenDialog.h"

#include "platform/gui/Application.h"

namespace sw::platform {

FileFilter FileFilter::Parse(const std::string& filter) {
  // Only the first bar divides; a filter without one, such as "*.img", serves as both name and
  // pattern.
  const std::size_t bar = filter.find('|');
  if (bar == std::string::npos) {
    return {filter, filter};
  }
  return {filter.substr(0, bar), filter.substr(bar + 1)};
}

bool TOpenDialog::Execute() {
  TApplication* app = TApplication::Instance();
  // Without an application there is no presenter to ask, which counts as a cancelled dialog.
  if (app == nullptr) {
    return false;
  }
  std::optional<std::string> chosen = app->FileDialogs().ChooseFile(owner_, filter_);
  if (!chosen) {
    return false;
  }
  // Set only on confirmation, so a cancelled dialog leaves the earlier choice in place.
  fileName_ = std::move(*chosen);
  return true;
}

bool TFolderDialog::Execute() {
  TApplication* app = TApplication::Instance();
  if (app == nullptr) {
    return false;
  }
  std::optional<std::string> chosen = app->FileDialogs().ChooseFolder(owner_, title_);
  if (!chosen) {
    return false;
  }
  // As with the file dialog, cancelling keeps the folder chosen before.
  folderName_ = std::move(*chosen);
  return true;
}

}  // namespace sw::platform
