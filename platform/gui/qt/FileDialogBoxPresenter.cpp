#include "platform/gui/qt/FileDialogBoxPresenter.h"

#include <QFileDialog>

#include "platform/gui/qt/QtControls.h"
#include "platform/gui/qt/Text.h"

namespace sw::platform {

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
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return ToText(dialog.selectedFiles().constFirst());
}

}  // namespace sw::platform
