// The drive box's volumes, and the one that holds the folder list's folder.
#include "platform/gui/DriveComboBox.h"

#include <iterator>

#include "platform/gui/DirectoryListBox.h"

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

TDriveComboBox::TDriveComboBox(TWinControl& parent, std::string name, TRect bounds)
    : TComboBox(parent, std::move(name), bounds) {
  OnSelect = [this](int index) { ChooseDrive(index); };
  Rescan();
}

void TDriveComboBox::Rescan() {
  drives_ = MountedDriveRoots();
  std::vector<std::string> items;
  items.reserve(drives_.size());
  for (const std::filesystem::path& root : drives_) {
    items.push_back(root.string());
  }
  SetItems(items);
  if (dirList_ != nullptr) {
    ShowDriveOf(dirList_->Directory());
  }
}

void TDriveComboBox::SetDirList(TDirectoryListBox* dirList) {
  if (dirList_ != nullptr) {
    dirList_->OnDirectoryChange = nullptr;
  }
  dirList_ = dirList;
  if (dirList_ != nullptr) {
    dirList_->OnDirectoryChange = [this] { ShowDriveOf(dirList_->Directory()); };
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
  SetItemIndex(best);
}

void TDriveComboBox::ChooseDrive(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= drives_.size() || dirList_ == nullptr) {
    return;
  }
  dirList_->SetDirectory(drives_[static_cast<std::size_t>(index)]);
}

}  // namespace sw::platform
