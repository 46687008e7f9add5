#include "platform/gui/DirectoryListBox.h"

#include <QStyle>
#include <system_error>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/ListItemDelegate.h"
#include "platform/gui/Text.h"

namespace sw::platform {
namespace {

constexpr int FolderRole = Qt::UserRole;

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

TDirectoryListBox::TDirectoryListBox(QWidget* parent, int itemHeight) : QListWidget(parent) {
  setItemDelegate(new ListItemDelegate(this, itemHeight));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // itemActivated comes with a double click and with Enter.
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OpenRow(row(item)); });
}

void TDirectoryListBox::SetDirectory(const std::filesystem::path& folder) {
  directory_ = ExistingFolder(folder);
  Fill();
  if (fileList_ != nullptr) {
    fileList_->SetFolder(directory_);
  }
  emit DirectoryChanged();
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList) {
  fileList_ = fileList;
  if (fileList_ != nullptr && !directory_.empty()) {
    fileList_->SetFolder(directory_);
  }
}

std::filesystem::path TDirectoryListBox::FolderAt(int row) const {
  const QListWidgetItem* line = item(row);
  if (line == nullptr) {
    return {};
  }
  return std::filesystem::path(line->data(FolderRole).toByteArray().toStdString());
}

void TDirectoryListBox::OpenRow(int row) {
  const std::filesystem::path folder = FolderAt(row);
  if (!folder.empty()) {
    SetDirectory(folder);
  }
}

void TDirectoryListBox::Fill() {
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  const auto addLine = [this](const std::filesystem::path& folder, const QString& text,
                              const QIcon& icon, int level) {
    auto* line = new QListWidgetItem(icon, text, this);
    line->setData(FolderRole, QByteArray::fromStdString(folder.string()));
    line->setData(ListItemDelegate::LevelRole, level);
    return line;
  };

  // The path from the root down to the current folder.
  std::vector<std::filesystem::path> path;
  for (std::filesystem::path step = directory_;; step = step.parent_path()) {
    path.push_back(step);
    if (!step.has_relative_path() || step == step.parent_path()) {
      break;
    }
  }
  int level = 0;
  QListWidgetItem* current = nullptr;
  for (auto step = path.rbegin(); step != path.rend(); ++step, ++level) {
    const std::string text = step->has_relative_path() ? step->filename().string() : step->string();
    current = addLine(*step, ToQString(text), open, level);
  }
  for (const std::string& name : ListSubFolders(directory_)) {
    addLine(directory_ / name, ToQString(name), closed, level);
  }
  if (current != nullptr) {
    setCurrentItem(current);
    scrollToItem(current);
  }
}

}  // namespace sw::platform
