// The folder list's lines, from the root down to the current folder and its sub-folders.
#include "platform/gui/DirectoryListBox.h"

#include <system_error>

#include "platform/FileSystem.h"
#include "platform/gui/FileListBox.h"

namespace sw::platform {
namespace {

std::filesystem::path ExistingFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) {
    absolute = folder;
  }
  absolute = absolute.lexically_normal();
  // "/a/b/" and "/a/b" are one folder; only the root keeps its separator.
  if (absolute.has_relative_path() && !absolute.has_filename()) {
    absolute = absolute.parent_path();
  }
  while (!FolderExists(absolute) && absolute.has_relative_path()) {
    absolute = absolute.parent_path();
  }
  return absolute;
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(TWinControl& parent, std::string name, TRect bounds,
                                     int itemHeight)
    : TListBox(parent, std::move(name), bounds, itemHeight, ListSelection::Single) {
  OnActivate = [this](int row) { OpenRow(row); };
}

void TDirectoryListBox::SetDirectory(const std::filesystem::path& folder) {
  directory_ = ExistingFolder(folder);
  Fill();
  if (fileList_ != nullptr) {
    fileList_->SetFolder(directory_);
  }
  if (OnDirectoryChange) {
    OnDirectoryChange();
  }
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList) {
  fileList_ = fileList;
  if (fileList_ != nullptr && !directory_.empty()) {
    fileList_->SetFolder(directory_);
  }
}

std::filesystem::path TDirectoryListBox::FolderAt(int row) const {
  if (row < 0 || row >= static_cast<int>(folders_.size())) {
    return {};
  }
  return folders_[static_cast<std::size_t>(row)];
}

void TDirectoryListBox::OpenRow(int row) {
  const std::filesystem::path folder = FolderAt(row);
  if (!folder.empty()) {
    SetDirectory(folder);
  }
}

void TDirectoryListBox::Fill() {
  // The path from the root down to the current folder.
  std::vector<std::filesystem::path> steps;
  for (std::filesystem::path step = directory_;; step = step.parent_path()) {
    steps.push_back(step);
    if (!step.has_relative_path() || step == step.parent_path()) {
      break;
    }
  }
  folders_.clear();
  std::vector<TListLine> lines;
  int level = 0;
  for (auto step = steps.rbegin(); step != steps.rend(); ++step, ++level) {
    folders_.push_back(*step);
    lines.push_back({step->has_relative_path() ? step->filename().string() : step->string(), level,
                     LineIcon::OpenFolder});
  }
  const int current = static_cast<int>(lines.size()) - 1;
  for (const std::string& name : ListSubFolders(directory_)) {
    folders_.push_back(directory_ / name);
    lines.push_back({name, level, LineIcon::ClosedFolder});
  }
  SetLines(std::move(lines));
  SetItemIndex(current);
}

}  // namespace sw::platform
