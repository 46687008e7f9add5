// The baselines of the durable jobs: the same bytes moved, and synced at the same points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Sha256.h"

// The baselines of the durable jobs: the same bytes moved with plain calls, and made durable
// with barriers of the same kind at the same points, as any program that keeps a backup safe
// through a power cut must: new files written unnamed and synced as one barrier before they
// get their names, the folders that lead to them synced, and in a restore the archive synced
// before anything is deleted.
namespace sw::bench::raw {

// A new file without a name in a folder, open for writing until it is linked in.
class UnnamedFile {
 public:
  explicit UnnamedFile(const std::string& folder);
  ~UnnamedFile();
  UnnamedFile(UnnamedFile&& other) noexcept;
  UnnamedFile(const UnnamedFile&) = delete;
  UnnamedFile& operator=(const UnnamedFile&) = delete;
  UnnamedFile& operator=(UnnamedFile&&) = delete;

  int Fd() const noexcept { return fd_; }
  // count bytes of from at offset, written from the file's start, and fed to hash when given.
  void CopyFrom(const std::string& from, std::uint64_t offset, std::uint64_t count,
                platform::Sha256* hash = nullptr);
  // bytes as the file's whole content.
  void Write(const std::string& bytes);
  void LinkAs(const std::string& path) const;

 private:
  int fd_ = -1;
};

// One barrier over the files' data: write-back started for all, then each waited for.
void SyncAll(const std::vector<const UnnamedFile*>& files);
void SyncFolder(const std::string& folder);
void SyncFile(const std::string& path);
// Gives the unnamed file the name path, replacing a file of that name.
void LinkOver(const UnnamedFile& file, const std::string& path);

}  // namespace sw::bench::raw
