// The record of a backup set: the copies the program wrote into it, in a versioned format.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/DirectoryScan.h"
#include "platform/Disk.h"
#include "platform/Sha256.h"

namespace sw::jobs {

// One directory record a backup copy was taken from, in sectors as the directory holds it.
struct CopiedRecord {
  std::uint32_t start = 0;
  std::uint32_t sectors = 0;
  friend bool operator==(const CopiedRecord&, const CopiedRecord&) = default;
};

// The non-empty records among records, as a copy of them lists them.
std::vector<CopiedRecord> CopiedRecordsOf(const std::vector<archive::MatchedRecord>& records);

// One backup copy the program wrote into the set, as it wrote it.
struct RecordedCopy {
  std::string name;  // its file name in the backup folder
  std::uint64_t length = 0;
  platform::Sha256Digest hash{};
  std::vector<CopiedRecord> records;  // where its bytes came from, and where they go back to
  // What the set's imports last left in those records' slots: a slot that holds neither these
  // bytes nor the copy's own was changed since, by another program or in another archive.
  // Not known while an import is writing them, and for copies of an earlier version's record.
  std::optional<platform::Sha256Digest> written{};
};

// Whether a name can be a copy's in a record: an entry's name of at most 24 bytes that leads
// to a file in the backup folder itself (no "/", "\" or NUL, not "." or "..").
bool IsCopyName(std::string_view name);

// A state of the archive: its directory file's length and hash, and its data file's length.
struct ArchiveState {
  std::uint64_t dirLength = 0;
  platform::Sha256Digest dirHash{};
  std::uint64_t imgLength = 0;
  friend bool operator==(const ArchiveState&, const ArchiveState&) = default;
};

// The version of the record's format this program writes.
inline constexpr int CurrentSetRecordVersion = 3;

// What a backup set holds: the program writes it into the backup folder beside the copies and
// keeps it up to date, so that only files it lists are ever taken for copies of the set. It
// also tells the archive's state when the set was begun, and each state the set left it in
// when an import wrote a directory of its own (files written at the data file's end).
struct SetRecord {
  // The format the record was read in: from 3 on it ends with a line that proves it whole, and
  // lists what the set wrote into each copy's records.
  int version = CurrentSetRecordVersion;
  std::uint64_t dirLength = 0;  // the directory file when the set was begun
  platform::Sha256Digest dirHash{};
  std::uint64_t imgLength = 0;  // the data file when the set was begun
  // Which file the data file was when the set was begun, where the record says so: a set
  // copied or moved beside another archive is not taken for that archive's.
  std::optional<platform::FileIdentity> dataIdentity;
  std::vector<ArchiveState> written;  // oldest first; the last is the archive as the set left it
  std::vector<RecordedCopy> copies;   // one per name, in the order they were taken

  ArchiveState Begun() const { return {dirLength, dirHash, imgLength}; }
  // The archive as the set last left it: the last state written, else as it was begun.
  ArchiveState Now() const { return written.empty() ? Begun() : written.back(); }
  // Whether the archive is as the set began or left it: its directory one the set began with
  // or wrote, and its data file at least as long as that directory needs and no longer than
  // the set's imports wrote it.
  bool Knows(const ArchiveState& state) const;
  // Whether the archive is as the set last left it: the directory it wrote last, and its data
  // file as long as that directory needs and no longer than the set's imports wrote it.
  bool LeftAs(const ArchiveState& state) const;
  // Whether the archive's directory is one the set began with or wrote, whatever the data
  // file's length.
  bool KnowsDirectory(const ArchiveState& state) const;
  const RecordedCopy* Find(std::string_view name) const;
};

// The record's file name: longer than any entry's name can be, so that it is never a copy's.
inline constexpr std::string_view SetRecordName = "Sektorwerk-Sicherungssatz.txt";
std::string SetRecordFileOf(const std::string& backupFolder);

// The record as text: a version line, lines for the set and one per copy, and a last line
// with the number of lines before it and the SHA-256 of every byte before it.
std::string FormatSetRecord(const SetRecord& record);
// The record a text holds; nothing, with the problem in German, for any other text: also for
// a record cut short, changed by hand, or holding a value that cannot be the set's.
std::optional<SetRecord> ParseSetRecord(std::string_view text, std::string& problem);

// The record written as a staged file of the set in backupFolder, to be synced and named by the
// caller.
std::unique_ptr<platform::StagedFile> StageSetRecord(const std::string& backupFolder,
                                                     const SetRecord& record, platform::Disk& disk);

// The record of the set in backupFolder; nothing when it has none. A record that is no plain
// file or cannot be read as one raises a platform::FileError naming it.
std::optional<SetRecord> ReadSetRecord(const std::string& backupFolder, platform::Disk& disk);

}  // namespace sw::jobs
