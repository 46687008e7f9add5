// Qt's own file dialog, for a file or a folder, sized to show its columns whole.
#include "platform/gui/qt/FileDialogBoxPresenter.h"

#include <QAbstractFileIconProvider>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>

#include "platform/gui/qt/QtControls.h"
#include "platform/gui/qt/Text.h"

namespace sw::platform {
namespace {

// The widest texts the size, type and date columns show, in the forms the dialog's model
// writes them.
QStringList ColumnSamples(int column) {
  const QLocale locale = QLocale::system();
  switch (column) {
    case 1: {
      QStringList sizes;
      for (const qint64 bytes :
           {qint64{999}, qint64{1048575}, qint64{1073741823}, qint64{1099511627775}}) {
        sizes.append(locale.formattedDataSize(bytes));
      }
      return sizes;
    }
    case 2: {
      const QAbstractFileIconProvider types;
      return {types.type(QFileInfo(QStringLiteral("gta3.dirbak"))),
              types.type(QFileInfo(QDir::tempPath()))};
    }
    default:
      return {
          locale.toString(QDateTime(QDate(2026, 12, 30), QTime(23, 59, 59)), QLocale::ShortFormat)};
  }
}

// Widens the detail view's size, type and date columns to their widest texts, and the dialog
// so that the name column keeps its room beside them.
void ShowColumnsWhole(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (view == nullptr) {
    return;
  }
  QHeaderView* header = view->header();
  const QFontMetrics metrics(view->font());
  // Room for the cell's margins.
  const int padding = 2 * metrics.averageCharWidth() + 8;
  int columnsWidth = 0;
  for (int column = 1; column < std::min(header->count(), 4); ++column) {
    int widest = header->sectionSizeHint(column);
    for (const QString& sample : ColumnSamples(column)) {
      widest = std::max(widest, metrics.horizontalAdvance(sample) + padding);
    }
    header->resizeSection(column, widest);
    columnsWidth += widest;
  }
  const int nameWidth = 30 * metrics.averageCharWidth();
  header->resizeSection(0, nameWidth);
  const auto* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
  const int sidebarWidth = sidebar != nullptr ? sidebar->sizeHint().width() : 0;
  // The view's frame and scroll bar, the splitter and the dialog's margins.
  const int frame = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width() + 48;
  QSize size(std::max(dialog.sizeHint().width(), sidebarWidth + nameWidth + columnsWidth + frame),
             std::max(dialog.sizeHint().height(), 28 * metrics.height()));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableGeometry().size());
  }
  dialog.resize(size);
}

}  // namespace

QString qt::NameFilter(const FileFilter& filter) {
  QString patterns = ToQString(filter.pattern);
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  return ToQString(filter.name) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

std::optional<std::string> FileDialogBoxPresenter::ChooseFile(const TForm* owner,
                                                              const FileFilter& filter) {
  QFileDialog dialog(owner != nullptr ? qt::Widget(*owner) : nullptr);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The name shows as given; the appended pattern only drives the filtering.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(qt::NameFilter(filter));
  // Without a folder of its own the dialog opens at the current folder, not at the one Qt
  // remembers from an earlier dialog or run.
  dialog.setDirectory(QDir::currentPath());
  ShowColumnsWhole(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return ToText(dialog.selectedFiles().constFirst());
}

std::optional<std::string> FileDialogBoxPresenter::ChooseFolder(const TForm* owner,
                                                                const std::string& title) {
  QFileDialog dialog(owner != nullptr ? qt::Widget(*owner) : nullptr, ToQString(title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setDirectory(QDir::currentPath());
  ShowColumnsWhole(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return ToText(dialog.selectedFiles().constFirst());
}

}  // namespace sw::platform
