#include "jobs/BackupStaging.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "archive/DirRecord.h"
#include "archive/DirectoryScan.h"
#include "archive/EntryOperations.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"

namespace sw::jobs {
namespace {

// Names taken by other runs between the check and the creation are retried this often.
constexpr int CreateAttempts = 16;

int LastSystemError() {
  return errno != 0 ? errno : EIO;
}

}  // namespace

BackupStaging::BackupStaging(std::string backupFolder, const platform::PathRules& rules)
    : backupFolder_(std::move(backupFolder)), rules_(rules) {}

BackupStaging::~BackupStaging() {
  if (!stagingFolder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(stagingFolder_, ignored);
  }
}

void BackupStaging::EnsureStagingFolder() {
  if (!stagingFolder_.empty()) {
    return;
  }
  for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
    const std::string candidate = platform::TemporarySibling(backupFolder_).string();
    errno = 0;
    if (platform::CreateFolder(candidate)) {
      stagingFolder_ = candidate;
      return;
    }
    stagingError_ = LastSystemError();
    if (stagingError_ != EEXIST) {
      return;
    }
  }
}

bool BackupStaging::KeepEntry(const std::string& archivePath, const std::string& entryName) {
  EnsureStagingFolder();
  if (stagingFolder_.empty()) {
    RefuseWithoutStaging(archivePath, entryName);
    return false;
  }
  bool kept = false;
  std::vector<std::string> stagedNames;
  try {
    kept = archive::ExtractEntry(archivePath, entryName, stagingFolder_, stagedNames);
  } catch (const platform::FileError& e) {
    const std::string path = e.Path().string();
    if (rules_.FolderPart(path) != stagingFolder_) {
      throw;  // about the archive, not about a copy
    }
    // To the user the file that failed is the backup copy; the staging folder is ours alone.
    const std::string copy = rules_.Join(backupFolder_, rules_.FileNamePart(path));
    if (e.SystemError() != 0) {
      throw platform::FileError(e.Operation(), copy, e.SystemError());
    }
    throw platform::FileError(e.Operation(), copy, e.Reason());
  }
  MoveStagedCopies(stagedNames);
  return kept;
}

void BackupStaging::RefuseWithoutStaging(const std::string& archivePath,
                                         const std::string& entryName) const {
  // No copy can be kept: the first record with bytes to keep ends the run with the create
  // error its copy would meet, after the same opens ExtractEntry makes before it.
  archive::ScanDirectory(archivePath, entryName, [&](const archive::MatchedRecord& record) {
    const platform::FileStream data(archivePath, platform::OpenMode::ReadExisting);
    if (record.slotBytes != 0) {
      throw platform::FileError(platform::FileOp::Create,
                                rules_.Join(backupFolder_, archive::TargetName(record.nameAsRead)),
                                stagingError_);
    }
  });
}

void BackupStaging::MoveStagedCopies(std::vector<std::string> names) {
  // A later record of the same name replaced the earlier one's file: one move each.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) {
    const std::string staged = rules_.Join(stagingFolder_, name);
    const std::string copy = rules_.Join(backupFolder_, name);
    errno = 0;
    if (platform::MoveNoReplace(staged, copy)) {
      continue;
    }
    const int moveError = LastSystemError();
    if (platform::FileExists(copy)) {
      // The copy there holds older bytes than the entry has now.
      platform::DeleteFile(staged);
      continue;
    }
    // No backup folder to hold the copy: the entry must not be replaced without it.
    throw platform::FileError(platform::FileOp::Create, copy, moveError);
  }
}

}  // namespace sw::jobs
