#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace sw::platform {

// One filter of an open-file dialog, given as "Name|pattern", e.g. "IMG Dateien (*.img)|*.img".
struct FileFilter {
  QString name;
  QString pattern;

  static FileFilter Parse(const QString& filter);
  // The filter in Qt's notation: the name, then the pattern in parentheses.
  QString QtNameFilter() const;
};

// Asks the user for one file. The program shows a file dialog; tests answer in its place.
class FileDialogPresenter {
 public:
  virtual ~FileDialogPresenter() = default;
  // The chosen file's full path, or nothing when the user cancelled.
  virtual std::optional<std::string> ChooseFile(QWidget* parent, const FileFilter& filter) = 0;
};

// The program's dialog: Qt's own file dialog (not the desktop's), which takes a typed name of
// a file that does not exist as well, the way the open dialogs of the windows do.
class FileDialogBoxPresenter : public FileDialogPresenter {
 public:
  std::optional<std::string> ChooseFile(QWidget* parent, const FileFilter& filter) override;
};

// An open-file dialog with one filter, no title, no initial folder and no default extension.
class TOpenDialog {
 public:
  TOpenDialog(QWidget* parent, const QString& filter)
      : parent_(parent), filter_(FileFilter::Parse(filter)) {}

  const FileFilter& Filter() const noexcept { return filter_; }
  // Shows the dialog; true when the user confirmed a file, whose full path FileName() holds.
  bool Execute();
  const std::string& FileName() const noexcept { return fileName_; }

 private:
  QWidget* parent_;
  FileFilter filter_;
  std::string fileName_;
};

}  // namespace sw::platform
