#pragma once

#include <QComboBox>
#include <filesystem>
#include <vector>

namespace sw::platform {

class TDirectoryListBox;

// The drive box: the root folders of the mounted volumes ("/" first) on POSIX, the drive
// roots on Windows. Choosing one shows its folders in the linked folder list; the box in turn
// shows the volume that holds the folder list's folder.
class TDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TDriveComboBox(QWidget* parent);

  const std::vector<std::filesystem::path>& Drives() const noexcept { return drives_; }
  // Reads the mounted volumes anew.
  void Rescan();
  void SetDirList(TDirectoryListBox* dirList);
  // Marks the volume that holds folder, without moving the folder list.
  void ShowDriveOf(const std::filesystem::path& folder);
  // What choosing the drive at index does.
  void ChooseDrive(int index);

 private:
  std::vector<std::filesystem::path> drives_;
  TDirectoryListBox* dirList_ = nullptr;
};

// The root folders of the mounted volumes that can be read, the system's root first, then
// sorted; each root once.
std::vector<std::filesystem::path> MountedDriveRoots();

}  // namespace sw::platform
