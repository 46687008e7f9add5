#include "platform/FileError.h"

#include <cerrno>
#include <cstring>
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
    case FileOp::Rename:
      return "umbenannt";
    case FileOp::Delete:
      return "gelöscht";
    case FileOp::Copy:
      return "kopiert";
    case FileOp::CreateFolder:
      return "als Ordner angelegt";
    case FileOp::RemoveFolder:
      return "als Ordner entfernt";
  }
  return "verarbeitet";
}

std::string Compose(FileOp op, const std::filesystem::path& path, const std::string& reason) {
  std::string text = "Datei \"" + path.string() + "\" konnte nicht " + Verb(op) + " werden";
  if (!reason.empty()) {
    text += " (" + reason + ")";
  }
  return text;
}

}  // namespace

std::string ReasonText(int systemError) {
  switch (systemError) {
    case 0:
      return {};
    case ENOENT:
      return "nicht vorhanden";
    case EACCES:
    case EPERM:
      return "Zugriff verweigert";
    case EWOULDBLOCK:
      return "wird von einem anderen Programm verwendet";
    case ENOSPC:
      return "kein Platz mehr auf dem Datenträger";
    case EIO:
      return "Ein-/Ausgabefehler";
    case EISDIR:
      return "ist ein Ordner";
    case ENOTDIR:
      return "ein Teil des Pfades ist kein Ordner";
    case EROFS:
      return "Datenträger ist schreibgeschützt";
    case EEXIST:
      return "ist bereits vorhanden";
    case ENOTEMPTY:
      return "Ordner ist nicht leer";
    case ENAMETOOLONG:
      return "Pfad ist zu lang";
    case EFBIG:
      return "Datei wird zu groß";
    default:
      return std::strerror(systemError);
  }
}

FileError::FileError(FileOp op, std::filesystem::path path, int systemError)
    : FileError(op, std::move(path), ReasonText(systemError)) {
  systemError_ = systemError;
}

FileError::FileError(FileOp op, std::filesystem::path path, std::string reason)
    : std::runtime_error(Compose(op, path, reason)),
      op_(op),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

}  // namespace sw::platform
