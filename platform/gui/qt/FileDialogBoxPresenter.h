// The program's open-file dialog on Qt.
#pragma once

#include "platform/gui/OpenDialog.h"

namespace sw::platform {

// The program's dialog: Qt's own file dialog (not the desktop's), which takes a typed name of
// a file that does not exist as well, the way the open dialogs of the windows do. It opens at
// a size that shows its columns whole.
class FileDialogBoxPresenter : public FileDialogPresenter {
 public:
  std::optional<std::string> ChooseFile(const TForm* owner, const FileFilter& filter) override;
};

}  // namespace sw::platform
