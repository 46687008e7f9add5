#include "platform/gui/FileListBox.h"

#include "platform/FileSystem.h"
#include "platform/gui/ListItemDelegate.h"
#include "platform/gui/Text.h"

namespace sw::platform {
namespace {

constexpr int NameRole = Qt::UserRole;

std::string NameOf(const QListWidgetItem* item) {
  return item->data(NameRole).toByteArray().toStdString();
}

}  // namespace

TFileListBox::TFileListBox(QWidget* parent, int itemHeight) : QListWidget(parent) {
  setItemDelegate(new ListItemDelegate(this, itemHeight));
  setUniformItemSizes(true);
}

void TFileListBox::SetFolder(const std::filesystem::path& folder) {
  folder_ = folder;
  Update();
}

void TFileListBox::Update() {
  clear();
  for (const std::string& name : ListFolderFiles(folder_)) {
    auto* item = new QListWidgetItem(ToQString(name), this);
    item->setData(NameRole, QByteArray::fromStdString(name));
  }
}

std::vector<std::string> TFileListBox::Names() const {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count()));
  for (int row = 0; row < count(); ++row) {
    names.push_back(NameOf(item(row)));
  }
  return names;
}

std::vector<std::string> TFileListBox::SelectedNames() const {
  std::vector<std::string> names;
  for (int row = 0; row < count(); ++row) {
    if (item(row)->isSelected()) {
      names.push_back(NameOf(item(row)));
    }
  }
  return names;
}

}  // namespace sw::platform
