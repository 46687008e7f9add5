// A backup set's directory backup file checked by name and kind, and read through once.
#include "jobs/SetProof.h"

#include <algorithm>
#include <memory>

#include "archive/DirRecord.h"
#include "archive/RecordWalk.h"
#include "jobs/BackupSet.h"
#include "platform/FileError.h"
#include "platform/PathRules.h"

namespace sw::jobs {
namespace {

constexpr std::string_view DirBackupExtension = ".dirbak";

// Only the letters A to Z are folded, independent of the locale. The size test must come first, or
// the iterator would start before the text.
bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) {
                      const auto lower = [](char c) {
                        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                      };
                      return lower(a) == lower(b);
                    });
}

constexpr std::string_view NotASetFile =
    "keine Backup-Datei eines Backup-Satzes (ihr Name endet nicht auf .dirbak)";

}  // namespace

bool NamesSetFile(const std::string& path) {
  const std::string name = platform::PathRules::Host().FileNamePart(path);
  // The name must be longer than the extension: "A.DIRBAK" passes, while a bare ".dirbak" does
  // not.
  return name.size() > DirBackupExtension.size() && EndsWithIgnoringCase(name, DirBackupExtension);
}

std::string WrongSetFileMessage(const std::string& path, const std::string& shown) {
  if (NamesSetFile(path)) {
    return {};
  }
  // The error is built only for its text and not thrown, so the user reads the same wording that
  // CheckSetFile raises.
  std::string text = platform::FileError::NotOfKind(shown, std::string(NotASetFile)).what();
  // Named by its archive: the set beside that archive is the one the user may mean.
  const std::string beside = DirBackupFileOfArchive(path);
  platform::EntryStatus status;
  // The hint is given only when that file exists. It is looked up by the real path but worded with
  // the path as typed.
  if (!platform::HostDisk().Status(beside, true, status) &&
      status.kind == platform::EntryKind::File) {
    text += "; gemeint ist vielleicht \"" + DirBackupFileOfArchive(shown) + "\"";
  }
  return text;
}

// The name is checked before the disk is asked, so a mistyped path is refused whether or not
// something lies there. False means only that the file is missing; other status errors are raised.
bool CheckSetFile(const std::string& dirBackupPath, platform::Disk& disk) {
  if (!NamesSetFile(dirBackupPath)) {
    throw platform::FileError::NotOfKind(dirBackupPath, std::string(NotASetFile));
  }
  platform::EntryStatus status;
  if (const platform::SystemError error = disk.Status(dirBackupPath, false, status)) {
    if (error == platform::DiskError::NotFound) {
      return false;
    }
    throw platform::FileError(platform::FileOp::Open, dirBackupPath, error);
  }
  if (status.kind != platform::EntryKind::File) {
    throw platform::FileError::NotOfKind(
        dirBackupPath, "keine gewöhnliche Datei und damit keine Backup-Datei eines Backup-Satzes");
  }
  return true;
}

BegunDirectory ReadBegunDirectory(const std::string& path, platform::Disk& disk) {
  const std::unique_ptr<platform::DiskFile> file =
      disk.Open(path, platform::OpenMode::ReadExisting);
  BegunDirectory begun;
  begun.length = file->Length();
  // Checked before the walk so that no partial record is read: 96 bytes are three records, while
  // 100 leave 4 over and are refused.
  if (begun.length % archive::TDirRecord::Size != 0) {
    throw platform::FileError::Damaged(path,
                                       "keine Verzeichnisdatei: ihre Länge ist kein "
                                       "Vielfaches von 32 Bytes");
  }
  platform::Sha256 hash;
  archive::WalkRecords(*file, [&](const archive::RecordInPlace& record) {
    hash.Update(record.Bytes(), archive::TDirRecord::Size);
    // An empty record has no slot, so its start must not push the end outwards. The maximum is
    // needed because the last record need not lie furthest back in the data file.
    if (record.Length() != 0) {
      begun.slotsEnd = std::max(begun.slotsEnd, record.ByteStart() + record.SlotBytes());
    }
  });
  begun.hash = hash.Finish();
  return begun;
}

bool SetLiesBeside(const std::string& backupFolder, const std::string& archivePath,
                   platform::Disk& disk) {
  platform::EntryStatus set;
  platform::EntryStatus beside;
  // Folders are compared by identity rather than by path text, so two spellings of one folder
  // match. If either status fails, the answer is false.
  return !disk.Status(backupFolder, true, set) &&
         !disk.Status(BackupFolderOfArchive(archivePath), true, beside) &&
         set.kind == platform::EntryKind::Folder && set.identity == beside.identity;
}

}  // namespace sw::jobs
