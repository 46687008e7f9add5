#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace sw::platform {

// The file operations that can fail; each names its German message.
enum class FileOp {
  Open,
  Create,
  Read,
  Write,
  Truncate,
  Rename,
  Delete,
  Copy,
  CreateFolder,
  RemoveFolder
};

// A failed file operation: what was done, to which file, and why the system refused.
// what() is the German text shown to the user; it names the file.
class FileError : public std::runtime_error {
 public:
  FileError(FileOp op, std::filesystem::path path, int systemError);
  FileError(FileOp op, std::filesystem::path path, std::string reason);

  FileOp Operation() const noexcept { return op_; }
  const std::filesystem::path& Path() const noexcept { return path_; }
  int SystemError() const noexcept { return systemError_; }
  const std::string& Reason() const noexcept { return reason_; }

 private:
  FileOp op_;
  std::filesystem::path path_;
  int systemError_ = 0;
  std::string reason_;
};

// The German reason for a system error number, as shown after the file name.
std::string ReasonText(int systemError);

}  // namespace sw::platform
