// The open-file dialog of the path fields with its filters, the folder dialog, and their presenter.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace sw::platform {

class TForm;

// One filter of an open-file dialog, given as "Name|pattern", e.g. "IMG Dateien (*.img)|*.img".
// Several patterns are separated by ";".
struct FileFilter {
  std::string name;
  std::string pattern;

  static FileFilter Parse(const std::string& filter);
};

// Asks the user for one file or one folder. The program shows the system's dialogs; tests answer
// in their place.
class FileDialogPresenter {
 public:
  virtual ~FileDialogPresenter() = default;
  // The chosen file's full path, or nothing when the user cancelled. A typed name of a file
  // that does not exist is taken as well.
  virtual std::optional<std::string> ChooseFile(const TForm* owner, const FileFilter& filter) = 0;
  // The chosen folder's full path, or nothing when the user cancelled.
  virtual std::optional<std::string> ChooseFolder(const TForm* owner, const std::string& title) = 0;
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

// A dialog that asks for a folder, with a title that says what it is for.
class TFolderDialog {
 public:
  TFolderDialog(const TForm& owner, std::string title) : owner_(&owner), title_(std::move(title)) {}

  const std::string& Title() const noexcept { return title_; }
  // Shows the dialog; true when the user confirmed a folder, whose full path FolderName() holds.
  bool Execute();
  const std::string& FolderName() const noexcept { return folderName_; }

 private:
  const TForm* owner_;
  std::string title_;
  std::string folderName_;
};

}  // namespace sw::platform
