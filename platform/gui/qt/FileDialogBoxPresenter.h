// The program's open-file and folder dialogs on Qt.
#pragma once

#include "platform/gui/OpenDialog.h"

namespace sw::platform {

// The program's dialogs: Qt's own file dialog (not the desktop's), which takes a typed name of
// a file that does not exist as well, the way the open dialogs of the windows do, and shows
// folders only when it asks for one. It opens at a size that shows its columns whole.
class FileDialogBoxPresenter : public FileDialogPresenter {
 public:
  std::optional<std::string> ChooseFile(const TForm* owner, const FileFilter& filter) override;
  std::optional<std::string> ChooseFolder(const TForm* owner, const std::string& title) override;
};

}  // namespace sw::platform
