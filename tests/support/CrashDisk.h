// A disk that loses what was not synced, as a power cut does.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/StackedDisk.h"

namespace sw::test {

// A disk that loses what was not synced, as a power cut does. It keeps, for every file and
// folder below its root, what is on the disk (the state at the last sync) and what has only
// been written or named since. CutAt(k) makes the k-th operation and every later one fail, as
// if the machine stopped there; Reboot() then lays the root out as the next start would find
// it: everything synced, and none (the worst case) or a seeded random part of the rest that a
// real file system could keep: any subset of a file's unsynced writes, in each folder a first
// part of its unsynced name changes in order, and a name only where its folder's own name was
// kept.
class CrashDisk : public platform::StackedDisk {
 public:
  // Takes what is below root now as what is on the disk.
  explicit CrashDisk(const std::filesystem::path& root,
                     platform::Disk& inner = platform::HostDisk());

  void CutAt(std::uint64_t k) { cutAt_ = k; }
  bool Cut() const { return cut_; }
  // Lays out root as a reboot finds it: without seed, the worst case. The disk then takes the
  // new state as what is on the disk, and counting starts anew without a cut.
  void Reboot(std::optional<unsigned> seed = std::nullopt);

  platform::SystemError Before(platform::DiskOp op, const std::filesystem::path& path) override;
  void Wrote(platform::DiskFile& file, std::uint64_t offset, const void* buffer,
             std::size_t count) override;
  void Truncated(platform::DiskFile& file, std::uint64_t length) override;
  void Synced(platform::DiskFile& file) override;
  void Committed(platform::StagedFile& file) override;

  std::unique_ptr<platform::DiskFile> Open(const std::filesystem::path& path,
                                           platform::OpenMode mode) override;
  std::unique_ptr<platform::StagedFile> Stage(const std::filesystem::path& finalPath) override;
  std::unique_ptr<platform::DiskLock> Lock(const std::filesystem::path& path) override;
  void SyncFolder(const std::filesystem::path& folder) override;
  platform::SystemError RenameNoReplace(const std::filesystem::path& from,
                                        const std::filesystem::path& to) override;
  platform::SystemError RenameOver(const std::filesystem::path& from,
                                   const std::filesystem::path& to) override;
  platform::SystemError Delete(const std::filesystem::path& path) override;
  platform::SystemError CreateFolder(const std::filesystem::path& path) override;
  platform::SystemError RemoveFolder(const std::filesystem::path& path) override;

 private:
  struct Write {
    std::uint64_t offset = 0;
    std::string bytes;
    std::optional<std::uint64_t> truncateTo;  // a truncation instead of a write
  };
  struct File {
    std::string onDisk;
    std::vector<Write> since;  // not synced yet
  };
  struct Entry {
    bool folder = false;
    std::uint64_t file = 0;  // the key of the file's content, for a file
  };
  struct NameChange {
    std::string name;
    std::optional<Entry> entry;  // none: the name went
  };
  struct Folder {
    std::map<std::string, Entry> onDisk;
    std::vector<NameChange> since;
    std::map<std::string, Entry> Now() const;
  };

  // The folder key of a path below root ("" for root itself), or none for a path outside.
  std::optional<std::string> KeyOf(const std::filesystem::path& path) const;
  std::uint64_t FileOf(platform::DiskFile& file);
  void Name(const std::filesystem::path& path, std::optional<Entry> entry);
  std::optional<Entry> Named(const std::filesystem::path& path) const;
  // Follows a rename that went through (no error) in the names kept.
  platform::SystemError Renamed(const std::filesystem::path& from, const std::filesystem::path& to,
                                platform::SystemError error);
  void Snapshot();
  // Writes out a folder as the reboot keeps it, and below it every folder it keeps. A file
  // whose content has a file in aside is that very file, moved back and rewritten: a file keeps
  // its identity through a power cut, as on a real file system.
  void Lay(const std::string& folder, std::optional<unsigned> seed, unsigned& draws,
           std::map<std::uint64_t, std::filesystem::path>& aside);

  std::filesystem::path root_;
  std::atomic<std::uint64_t> cutAt_{0};
  std::atomic<std::uint64_t> counted_{0};
  std::atomic<bool> cut_{false};

  std::mutex mutex_;                       // guards what follows
  std::map<std::uint64_t, File> files_;    // by content key
  std::map<std::string, Folder> folders_;  // by folder key
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint64_t> byIdentity_;
  std::map<const platform::DiskFile*, std::uint64_t> staged_;  // staged files, by object
  std::uint64_t nextFile_ = 1;
};

}  // namespace sw::test
