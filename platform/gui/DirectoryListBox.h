// The folder list of the folder trio: the path to the current folder and its sub-folders.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Controls.h"

namespace sw::platform {

class TFileListBox;

// The folder list: the path to the current folder, one line per folder from the root down,
// then the current folder's sub-folders, indented one step further. Opening a line (double
// click or Enter) makes that folder the current one; a linked file list follows it.
class TDirectoryListBox : public TListBox {
 public:
  TDirectoryListBox(TWinControl& parent, std::string name, TRect bounds, int itemHeight);

  const std::filesystem::path& Directory() const noexcept { return directory_; }
  // Makes folder the current one (made absolute; the nearest existing folder above it when it
  // is gone) and shows it, read anew.
  void SetDirectory(const std::filesystem::path& folder);
  // The linked file list, which is shown the current folder from now on; may be null.
  void SetFileList(TFileListBox* fileList);
  // The folder a line stands for; empty for no line.
  std::filesystem::path FolderAt(int row) const;
  // What a double click or Enter on a line does.
  void OpenRow(int row);
  // After every change of the current folder.
  std::function<void()> OnDirectoryChange;

 private:
  void Fill();

  std::filesystem::path directory_;
  std::vector<std::filesystem::path> folders_;
  TFileListBox* fileList_ = nullptr;
};

}  // namespace sw::platform
