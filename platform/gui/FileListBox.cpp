// The file list's lines: a folder's visible files, sorted without regard to case.
#include "platform/gui/FileListBox.h"

#include "platform/FileSystem.h"

namespace sw::platform {

TFileListBox::TFileListBox(TWinControl& parent, std::string name, TRect bounds, int itemHeight,
                           ListSelection selection)
    : TListBox(parent, std::move(name), bounds, itemHeight, selection) {}

void TFileListBox::SetFolder(const std::filesystem::path& folder) {
  folder_ = folder;
  Update();
}

void TFileListBox::Update() {
  names_ = ListFolderFiles(folder_);
  std::vector<TListLine> lines;
  lines.reserve(names_.size());
  for (const std::string& name : names_) {
    lines.push_back({name, 0, LineIcon::None});
  }
  SetLines(std::move(lines));
}

std::vector<std::string> TFileListBox::SelectedNames() const {
  std::vector<std::string> names;
  for (int row = 0; row < Count(); ++row) {
    if (Selected(row)) {
      names.push_back(names_[static_cast<std::size_t>(row)]);
    }
  }
  return names;
}

}  // namespace sw::platform
