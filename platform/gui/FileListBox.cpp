// The file list's lines: a folder's visible files, or gathered ones, sorted without regard to
// case.
#include "platform/gui/FileListBox.h"

#include <algorithm>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/PathRules.h"

namespace sw::platform {

TFileListBox::TFileListBox(TWinControl& parent, std::string name, TRect bounds, int itemHeight,
                           ListSelection selection)
    : TListBox(parent, std::move(name), bounds, itemHeight, selection) {}

void TFileListBox::SetFolder(const std::filesystem::path& folder) {
  folder_ = folder;
  files_.clear();
  Update();
  if (OnShowFolder) {
    OnShowFolder();
  }
}

void TFileListBox::Update() {
  if (files_.empty()) {
    Show(ListFolderFiles(folder_), {});
  }
}

void TFileListBox::SetFiles(const std::vector<std::string>& files) {
  const PathRules& rules = PathRules::Host();
  std::vector<std::pair<std::string, std::string>> named;  // each file under its name
  named.reserve(files.size());
  for (const std::string& file : files) {
    named.emplace_back(rules.FileNamePart(file), file);
  }
  std::sort(named.begin(), named.end(),
            [](const auto& a, const auto& b) { return NameLessIgnoringCase(a.first, b.first); });
  std::vector<std::string> names;
  std::vector<std::string> sorted;
  for (auto& [name, file] : named) {
    names.push_back(std::move(name));
    sorted.push_back(std::move(file));
  }
  folder_.clear();
  Show(std::move(names), std::move(sorted));
}

void TFileListBox::Show(std::vector<std::string> names, std::vector<std::string> files) {
  names_ = std::move(names);
  files_ = std::move(files);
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

std::vector<std::string> TFileListBox::SelectedFiles() const {
  std::vector<std::string> files;
  for (int row = 0; row < Count() && !files_.empty(); ++row) {
    if (Selected(row)) {
      files.push_back(files_[static_cast<std::size_t>(row)]);
    }
  }
  return files;
}

void TFileListBox::SelectNames(const std::vector<std::string>& names) {
  // The current item first: on some toolkits making an item current selects it alone.
  const auto first = std::find_if(names_.begin(), names_.end(), [&](const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  });
  if (first != names_.end()) {
    SetItemIndex(static_cast<int>(first - names_.begin()));
  }
  ClearSelection();
  for (int row = 0; row < Count(); ++row) {
    const std::string& name = names_[static_cast<std::size_t>(row)];
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      SetSelected(row, true);
    }
  }
}

}  // namespace sw::platform
