// The open-file dialog of the path fields, its filters and its presenter.
#pragma once

#include <optional>
#include <string>

namespace sw::platform {

class TForm;

// One filter of an open-file dialog, given as "Name|pattern", e.g. "IMG Dateien (*.img)|*.img".
// Several patterns are separated by ";".
struct FileFilter {
  std::string name;
  std::string pattern;

  static FileFilter Parse(const std::string& filter);
};

// Asks the user for one file. The program shows a file dialog; tests answer in its place.
class FileDialogPresenter {
 public:
  virtual ~FileDialogPresenter() = default;
  // The chosen file's full path, or nothing when the user cancelled. A typed name of a file
  // that does not exist is taken as well.
  virtual std::optional<std::string> ChooseFile(const TForm* owner, const FileFilter& filter) = 0;
};

// An open-file dialog with one filter, no title, no initial folder and no default extension.
class TOpenDialog {
 public:
  TOpenDialog(const TForm& owner, const std::string& filter)
      : owner_(&owner), filter_(FileFilter::Parse(filter)) {}

  const FileFilter& Filter() const noexcept { return filter_; }
  // Shows the dialog; true when the user confirmed a file, whose full path FileName() holds.
  bool Execute();
  const std::string& FileName() const noexcept { return fileName_; }

 private:
  const TForm* owner_;
  FileFilter filter_;
  std::string fileName_;
};

}  // namespace sw::platform
