#include "platform/gui/DriveComboBox.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

#include "platform/gui/DirectoryListBox.h"
#include "platform/gui/Text.h"

namespace sw::platform {
namespace {

// Whether folder lies on the volume whose root is root (compared by whole path steps).
bool Holds(const std::filesystem::path& root, const std::filesystem::path& folder) {
  auto r = root.begin();
  auto f = folder.begin();
  for (; r != root.end(); ++r, ++f) {
    if (r->empty()) {
      continue;  // the empty last step of a root written with a trailing separator
    }
    if (f == folder.end() || *r != *f) {
      return false;
    }
  }
  return true;
}

std::size_t Depth(const std::filesystem::path& path) {
  return static_cast<std::size_t>(std::distance(path.begin(), path.end()));
}

}  // namespace

std::vector<std::filesystem::path> MountedDriveRoots() {
  std::vector<std::filesystem::path> roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady()) {
      roots.emplace_back(ToText(volume.rootPath()));
    }
  }
  const std::filesystem::path systemRoot = std::filesystem::path(ToText(QDir::rootPath()));
  roots.push_back(systemRoot);
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  std::stable_partition(roots.begin(), roots.end(),
                        [&](const std::filesystem::path& root) { return root == systemRoot; });
  return roots;
}

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, &TDriveComboBox::ChooseDrive);
  Rescan();
}

void TDriveComboBox::Rescan() {
  const QSignalBlocker quiet(this);
  drives_ = MountedDriveRoots();
  clear();
  for (const std::filesystem::path& root : drives_) {
    addItem(ToQString(root.string()));
  }
  if (dirList_ != nullptr) {
    ShowDriveOf(dirList_->Directory());
  }
}

void TDriveComboBox::SetDirList(TDirectoryListBox* dirList) {
  if (dirList_ != nullptr) {
    disconnect(dirList_, nullptr, this, nullptr);
  }
  dirList_ = dirList;
  if (dirList_ != nullptr) {
    connect(dirList_, &TDirectoryListBox::DirectoryChanged, this,
            [this] { ShowDriveOf(dirList_->Directory()); });
    ShowDriveOf(dirList_->Directory());
  }
}

void TDriveComboBox::ShowDriveOf(const std::filesystem::path& folder) {
  // The innermost volume that holds the folder.
  int best = -1;
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    if (Holds(drives_[i], folder) &&
        (best < 0 || Depth(drives_[i]) > Depth(drives_[static_cast<std::size_t>(best)]))) {
      best = static_cast<int>(i);
    }
  }
  const QSignalBlocker quiet(this);
  setCurrentIndex(best);
}

void TDriveComboBox::ChooseDrive(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= drives_.size() || dirList_ == nullptr) {
    return;
  }
  dirList_->SetDirectory(drives_[static_cast<std::size_t>(index)]);
}

}  // namespace sw::platform
