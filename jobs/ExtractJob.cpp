// The extraction run: names looked up in one pass per batch, judged, and copied out staged.
#include "jobs/ExtractJob.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "archive/DirRecord.h"
#include "archive/DirectoryScan.h"
#include "archive/EntryOperations.h"
#include "archive/RecordWalk.h"
#include "archive/SlotComparison.h"
#include "platform/FileError.h"
#include "platform/FileStream.h"
#include "platform/PathRules.h"

namespace sw::jobs {
namespace {

// How many names one pass over the directory looks up: their records are all that is held.
constexpr std::size_t NamesPerPass = 4096;

using Found = std::map<std::string, std::vector<archive::MatchedRecord>, std::less<>>;

// Makes folder and each missing folder above it; the folder each is made in is synced. A path
// that is there and no folder raises a platform::FileError.
void MakeFolders(std::string folder, platform::Disk& disk) {
  const platform::PathRules& rules = platform::PathRules::Host();
  // "auszug/" is the folder "auszug"; a root keeps its separator.
  while (folder.size() > 1 && folder.back() == rules.Separator() &&
         rules.FolderPart(folder) != folder) {
    folder.pop_back();
  }
  platform::EntryStatus status;
  if (!disk.Status(folder, true, status)) {
    if (status.kind != platform::EntryKind::Folder) {
      throw platform::FileError(platform::FileOp::CreateFolder, folder,
                                platform::DiskError::NotFolder);
    }
    return;
  }
  const std::string above = rules.HoldingFolder(folder);
  if (above != folder) {
    MakeFolders(above, disk);
  }
  if (const platform::SystemError error = disk.CreateFolder(folder);
      error && error.kind != platform::DiskError::Exists) {
    throw platform::FileError(platform::FileOp::CreateFolder, folder, error);
  }
  disk.SyncFolder(above);
}

// The records of every name of batch, in directory order, from one pass over the directory.
Found FindAll(platform::DiskFile& directory, const std::vector<std::string>& batch) {
  Found found;
  // A record can match only when its name begins with a name's first byte, or with a blank or
  // control character, which matching trims.
  std::array<bool, 256> mayMatch{};
  for (unsigned char c = 1; c <= 32; ++c) {
    mayMatch[c] = true;
  }
  for (const std::string& name : batch) {
    found.emplace(name, std::vector<archive::MatchedRecord>{});
    mayMatch[name.empty() ? 0 : static_cast<unsigned char>(name.front())] = true;
  }
  archive::WalkRecords(directory, [&](const archive::RecordInPlace& record) {
    if (!mayMatch[record.Bytes()[archive::TDirRecord::NameOffset]]) {
      return;
    }
    const std::string_view nameAsRead = record.NameAsRead();
    const auto wanted = found.find(archive::NameAsMatched(nameAsRead));
    if (wanted != found.end()) {
      wanted->second.push_back(
          {record.ByteStart(), record.SlotBytes(), std::string(nameAsRead), record.Index()});
    }
  });
  return found;
}

// Why name, of these records, cannot be extracted into folder, or nothing when it can.
std::optional<NameOutcome> Refusal(const ExtractInputs& inputs, const std::string& name,
                                   const std::vector<archive::MatchedRecord>& records) {
  const platform::PathRules& rules = platform::PathRules::Host();
  std::vector<archive::SlotRange> slots;
  for (const archive::MatchedRecord& record : records) {
    if (record.slotBytes != 0) {
      slots.push_back({record.byteStart, record.slotBytes});
    }
  }
  if (records.empty()) {
    return NoEntry(name, {});
  }
  if (slots.empty()) {
    return EmptySlot(name, {});
  }
  if (!archive::SlotsHoldSameBytes(inputs.archivePath, slots, *inputs.disk)) {
    return Refused(name, {}, "differingRecords",
                   "mehrere Einträge dieses Namens mit verschiedenen Bytes");
  }
  for (const archive::MatchedRecord& record : records) {
    if (record.slotBytes == 0) {
      continue;
    }
    const std::string target = archive::TargetName(record.nameAsRead);
    if (!rules.IsPlainFileName(target)) {
      return Refused(name, {}, "badFileName", "der Name taugt nicht als Dateiname");
    }
    const std::string path = rules.Join(inputs.targetFolder, target);
    platform::EntryStatus there;
    if (!inputs.disk->Status(path, false, there)) {
      return Refused(name, path, "exists",
                     "im Zielordner gibt es schon \"" + target + "\"; es bleibt unverändert");
    }
  }
  return std::nullopt;
}

// Writes the copies of the records into the target folder: each is staged, synced and only then
// given its name, which never replaces a file. The path of the first copy, or nothing when a file
// of a copy's name turned up since the refusal was judged; that copy is not written.
std::optional<std::string> ExtractInto(const ExtractInputs& inputs,
                                       const std::vector<archive::MatchedRecord>& records) {
  platform::Disk& disk = *inputs.disk;
  const platform::PathRules& rules = platform::PathRules::Host();
  // Records of one target name hold the same bytes (judged before): one file serves them all.
  std::map<std::string, std::unique_ptr<platform::StagedFile>> staged;
  std::unique_ptr<platform::DiskFile> data;  // opened at the first slot, for all of them
  std::string first;
  for (const archive::MatchedRecord& record : records) {
    if (record.slotBytes == 0) {
      continue;
    }
    const std::string path =
        rules.Join(inputs.targetFolder, archive::TargetName(record.nameAsRead));
    std::unique_ptr<platform::StagedFile>& file = staged[path];
    if (!file) {
      file = disk.Stage(path);
      if (!data) {
        data = disk.Open(inputs.archivePath, platform::OpenMode::ReadExisting);
      }
      archive::CopySlot(*data, record, *file);
      if (first.empty()) {
        first = path;
      }
    }
  }
  std::vector<platform::DiskFile*> files;
  files.reserve(staged.size());
  for (const auto& entry : staged) {
    files.push_back(entry.second.get());
  }
  disk.SyncFiles(files);
  bool all = true;
  for (const auto& entry : staged) {
    try {
      entry.second->Commit();
    } catch (const platform::FileError& e) {
      if (e.Error().kind != platform::DiskError::Exists) {
        throw;
      }
      all = false;
    }
  }
  disk.SyncFolder(inputs.targetFolder);
  return all ? std::optional<std::string>(first) : std::nullopt;
}

}  // namespace

void RunExtract(const ExtractInputs& inputs, RunRecord& record, ProgressSink& progress) {
  record.Start();
  std::vector<std::string> names;
  {
    std::set<std::string_view> seen;
    for (const std::string& name : inputs.names) {
      if (seen.insert(name).second) {
        names.push_back(name);
      }
    }
  }
  progress.SetMaximum(static_cast<int>(names.size()));
  if (names.empty()) {
    return;
  }
  for (std::size_t begin = 0; begin < names.size(); begin += NamesPerPass) {
    const std::vector<std::string> batch(
        names.begin() + static_cast<std::ptrdiff_t>(begin),
        names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), begin + NamesPerPass)));
    // Held while the batch's copies are taken, so that no run of ours changes it meanwhile.
    platform::FileStream directory(*inputs.disk, archive::DirFilePath(inputs.archivePath),
                                   platform::OpenMode::ReadExisting);
    archive::CheckDirectory(directory.File());
    if (begin == 0) {
      MakeFolders(inputs.targetFolder, *inputs.disk);
    }
    const Found found = FindAll(directory.File(), batch);
    for (const std::string& name : batch) {
      const std::vector<archive::MatchedRecord>& records = found.find(name)->second;
      if (std::optional<NameOutcome> refusal = Refusal(inputs, name, records)) {
        record.Count(std::move(*refusal));
      } else if (const std::optional<std::string> file = ExtractInto(inputs, records)) {
        record.Count(Extracted(name, *file));
      } else {
        record.Count(
            Refused(name, {}, "exists", "im Zielordner gibt es die Datei inzwischen schon"));
      }
      progress.SetPosition(record.ReplacedCount + record.ErrorCount);
    }
  }
}

}  // namespace sw::jobs
