// The error a failed file operation raises: what was done, to which file, and why.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/DiskError.h"

namespace sw::platform {

// The file operations that can fail; each names its German message.
enum class FileOp {
  Open,
  Create,
  Read,
  Write,
  Truncate,
  Sync,
  Rename,
  Delete,
  CreateFolder,
  RemoveFolder,
  List,
  Lock,
  Check,    // the content was read and found unusable
  Changed,  // the content is not what a set left there: another program changed it
  Kind      // the file is not of the kind the operation takes
};

// A failed file operation: what was done, to which file, and why the system refused.
// what() is the German text shown to the user; it names the file.
class FileError : public std::runtime_error {
 public:
  FileError(FileOp op, std::filesystem::path path, SystemError error);
  FileError(FileOp op, std::filesystem::path path, DiskError kind)
      : FileError(op, std::move(path), SystemError{kind, 0}) {}
  FileError(FileOp op, std::filesystem::path path, std::string reason);
  // A file whose content the program cannot use: "Datei "…" ist beschädigt (reason)".
  static FileError Damaged(std::filesystem::path path, const std::string& reason);
  // A file that another program changed since the program wrote it or looked at it:
  // "Datei "…" wurde von einem anderen Programm verändert (consequence)".
  static FileError ChangedElsewhere(std::filesystem::path path, const std::string& consequence);
  // A file that is not of the kind an operation takes: "Datei "…" ist <what>".
  static FileError NotOfKind(std::filesystem::path path, const std::string& what);

  FileOp Operation() const noexcept { return op_; }
  const std::filesystem::path& Path() const noexcept { return path_; }
  // None when the reason is the program's own (a text, no system error).
  SystemError Error() const noexcept { return error_; }
  const std::string& Reason() const noexcept { return reason_; }

 private:
  FileOp op_;
  std::filesystem::path path_;
  SystemError error_;
  std::string reason_;
};

}  // namespace sw::platform
