#pragma once

#include <QListWidget>
#include <filesystem>
#include <string>
#include <vector>

namespace sw::platform {

// The file list: the files of one folder (no folders, no hidden files), sorted by name
// without regard to case. Items show the names; the names themselves are kept as the 8-bit
// text the system gave, so that a name is handed on exactly as it is on disk.
class TFileListBox : public QListWidget {
  Q_OBJECT

 public:
  TFileListBox(QWidget* parent, int itemHeight);

  const std::filesystem::path& Folder() const noexcept { return folder_; }
  // Shows folder's files, read anew also when it is the folder already shown.
  void SetFolder(const std::filesystem::path& folder);
  // Reads the current folder anew.
  void Update();

  std::vector<std::string> Names() const;
  // The selected items' names, in the list's order.
  std::vector<std::string> SelectedNames() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace sw::platform
