// The German reason of each kind of refusal.
#include "platform/DiskError.h"

namespace sw::platform {

std::string ReasonText(SystemError error) {
  switch (error.kind) {
    case DiskError::None:
      return {};
    case DiskError::NotFound:
      return "nicht vorhanden";
    case DiskError::Exists:
      return "ist bereits vorhanden";
    case DiskError::AccessDenied:
      return "Zugriff verweigert";
    case DiskError::InUse:
      return "wird von einem anderen Programm verwendet";
    case DiskError::NoSpace:
      return "kein Platz mehr auf dem Datenträger";
    case DiskError::ReadOnly:
      return "Datenträger ist schreibgeschützt";
    case DiskError::Io:
      return "Ein-/Ausgabefehler";
    case DiskError::CrossDevice:
      return "liegt auf einem anderen Datenträger";
    case DiskError::InvalidArgument:
      return "ungültiger Aufruf für diese Datei oder dieses Dateisystem";
    case DiskError::NameTooLong:
      return "Pfad oder Name ist zu lang";
    case DiskError::TooManyLinks:
      return "zu viele Verknüpfungen";
    case DiskError::TooManyOpenFiles:
      return "zu viele geöffnete Dateien";
    case DiskError::Busy:
      return "ist belegt";
    case DiskError::IsFolder:
      return "ist ein Ordner";
    case DiskError::NotFolder:
      return "ein Teil des Pfades ist kein Ordner";
    case DiskError::NotEmpty:
      return "Ordner ist nicht leer";
    case DiskError::TooLarge:
      return "Datei wird zu groß";
    case DiskError::NotRegular:
      return "ist keine gewöhnliche Datei";
    case DiskError::InvalidName:
      return "ungültiger Name für dieses Dateisystem";
    case DiskError::NotSupported:
      return "vom Dateisystem nicht unterstützt";
    case DiskError::Other:
      break;
  }
  return "Systemfehler " + std::to_string(error.code);
}

}  // namespace sw::platform
