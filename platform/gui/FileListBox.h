// The file list of the folder trio: the files of one folder, as the system names them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/Controls.h"

namespace sw::platform {

// The file list: the files of one folder (no folders, no hidden files), sorted by name
// without regard to case. The names are kept as the 8-bit text the system gave, so that a
// name is handed on exactly as it is on disk.
class TFileListBox : public TListBox {
 public:
  TFileListBox(TWinControl& parent, std::string name, TRect bounds, int itemHeight,
               ListSelection selection);

  const std::filesystem::path& Folder() const noexcept { return folder_; }
  // Shows folder's files, read anew also when it is the folder already shown.
  void SetFolder(const std::filesystem::path& folder);
  // Reads the current folder anew.
  void Update();

  const std::vector<std::string>& Names() const noexcept { return names_; }
  // The selected items' names, in the list's order.
  std::vector<std::string> SelectedNames() const;

 private:
  std::filesystem::path folder_;
  std::vector<std::string> names_;
};

}  // namespace sw::platform
