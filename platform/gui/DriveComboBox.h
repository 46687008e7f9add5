// The drive box of the folder trio: the volumes' root folders, or the drive letters.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/Controls.h"

namespace sw::platform {

class TDirectoryListBox;

// The drive box: the root folders of the mounted volumes ("/" first) on POSIX, the drive
// roots on Windows. Choosing one shows its folders in the linked folder list; the box in turn
// shows the volume that holds the folder list's folder.
class TDriveComboBox : public TComboBox {
 public:
  TDriveComboBox(TWinControl& parent, std::string name, TRect bounds);

  const std::vector<std::filesystem::path>& Drives() const noexcept { return drives_; }
  // Reads the mounted volumes anew.
  void Rescan();
  // The linked folder list; it must outlive the box's link to it (SetDirList(nullptr) ends it).
  void SetDirList(TDirectoryListBox* dirList);
  // Marks the volume that holds folder, without moving the folder list.
  void ShowDriveOf(const std::filesystem::path& folder);
  // What choosing the drive at index does.
  void ChooseDrive(int index);

 private:
  std::vector<std::filesystem::path> drives_;
  TDirectoryListBox* dirList_ = nullptr;
};

// The root folders of the volumes that can be read, the system's root first, then sorted;
// each root once. Given by the toolkit's side.
std::vector<std::filesystem::path> MountedDriveRoots();

}  // namespace sw::platform
