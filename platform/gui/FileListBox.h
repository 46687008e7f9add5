// The file list of the folder trio: the files of one folder, as the system names them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Controls.h"

namespace sw::platform {

// The file list: the files of one folder (no folders, no hidden files), sorted by name
// without regard to case; or files gathered from several folders, listed by name the same way.
// The names are kept as the 8-bit text the system gave, so that a name is handed on exactly as
// it is on disk.
class TFileListBox : public TListBox {
 public:
  TFileListBox(TWinControl& parent, std::string name, TRect bounds, int itemHeight,
               ListSelection selection);

  // The folder shown; empty while the list shows gathered files.
  const std::filesystem::path& Folder() const noexcept { return folder_; }
  // Shows folder's files, read anew also when it is the folder already shown.
  void SetFolder(const std::filesystem::path& folder);
  // Reads the current folder anew; gathered files stay as they are.
  void Update();
  // Shows these files, each under its file-name part (no two with one name), in place of a
  // folder's.
  void SetFiles(const std::vector<std::string>& files);
  // After the list has shown a folder by SetFolder, in place of what it showed before.
  std::function<void()> OnShowFolder;

  const std::vector<std::string>& Names() const noexcept { return names_; }
  // The selected items' names, in the list's order.
  std::vector<std::string> SelectedNames() const;
  // The files the selected items stand for while the list shows gathered files, in the list's
  // order; empty while it shows a folder.
  std::vector<std::string> SelectedFiles() const;
  // Selects exactly the items of these names; the first of them becomes the current item.
  void SelectNames(const std::vector<std::string>& names);

 private:
  void Show(std::vector<std::string> names, std::vector<std::string> files);

  std::filesystem::path folder_;
  std::vector<std::string> names_;
  // The gathered file of each name; empty while the list shows a folder.
  std::vector<std::string> files_;
};

}  // namespace sw::platform
