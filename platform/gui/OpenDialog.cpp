#include "platform/gui/OpenDialog.h"

#include <QFileDialog>

#include "platform/gui/Application.h"
#include "platform/gui/Text.h"

namespace sw::platform {

FileFilter FileFilter::Parse(const QString& filter) {
  const qsizetype bar = filter.indexOf(QLatin1Char('|'));
  if (bar < 0) {
    return {filter, filter};
  }
  return {filter.left(bar), filter.mid(bar + 1)};
}

QString FileFilter::QtNameFilter() const {
  QString patterns = pattern;
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  return name + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

std::optional<std::string> FileDialogBoxPresenter::ChooseFile(QWidget* parent,
                                                              const FileFilter& filter) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The name shows as given; the appended pattern only drives the filtering.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter.QtNameFilter());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return ToText(dialog.selectedFiles().constFirst());
}

bool TOpenDialog::Execute() {
  std::optional<std::string> chosen;
  if (Application* app = Application::Instance()) {
    chosen = app->FileDialogs().ChooseFile(parent_, filter_);
  } else {
    chosen = FileDialogBoxPresenter().ChooseFile(parent_, filter_);
  }
  if (!chosen) {
    return false;
  }
  fileName_ = *chosen;
  return true;
}

}  // namespace sw::platform
