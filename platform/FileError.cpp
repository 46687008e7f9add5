// The German message of a failed file operation, naming its file.
#include "platform/FileError.h"

#include <utility>

namespace sw::platform {
namespace {

const char* Verb(FileOp op) {
  switch (op) {
    case FileOp::Open:
      return "geöffnet";
    case FileOp::Create:
      return "erstellt";
    case FileOp::Read:
      return "gelesen";
    case FileOp::Write:
      return "geschrieben";
    case FileOp::Truncate:
      return "gekürzt";
    case FileOp::Sync:
      return "auf den Datenträger geschrieben";
    case FileOp::Rename:
      return "umbenannt";
    case FileOp::Delete:
      return "gelöscht";
    case FileOp::CreateFolder:
      return "als Ordner angelegt";
    case FileOp::RemoveFolder:
      return "als Ordner entfernt";
    case FileOp::List:
      return "als Ordner gelesen";
    case FileOp::Lock:
      return "gesperrt";
    case FileOp::Check:
    case FileOp::Changed:
    case FileOp::Kind:
      return "verwendet";
  }
  return "verarbeitet";
}

std::string Compose(FileOp op, const std::filesystem::path& path, const std::string& reason) {
  std::string text = "Datei \"" + path.string() + "\"";
  if (op == FileOp::Kind) {
    return text + " ist " + reason;
  }
  text += op == FileOp::Check     ? std::string(" ist beschädigt")
          : op == FileOp::Changed ? std::string(" wurde von einem anderen Programm verändert")
                                  : std::string(" konnte nicht ") + Verb(op) + " werden";
  if (!reason.empty()) {
    text += " (" + reason + ")";
  }
  return text;
}

}  // namespace

FileError::FileError(FileOp op, std::filesystem::path path, SystemError error)
    : FileError(op, std::move(path), ReasonText(error)) {
  error_ = error;
}

FileError::FileError(FileOp op, std::filesystem::path path, std::string reason)
    : std::runtime_error(Compose(op, path, reason)),
      op_(op),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

FileError FileError::Damaged(std::filesystem::path path, const std::string& reason) {
  return {FileOp::Check, std::move(path), reason};
}

FileError FileError::ChangedElsewhere(std::filesystem::path path, const std::string& consequence) {
  return {FileOp::Changed, std::move(path), consequence};
}

FileError FileError::NotOfKind(std::filesystem::path path, const std::string& what) {
  return {FileOp::Kind, std::move(path), what};
}

}  // namespace sw::platform
