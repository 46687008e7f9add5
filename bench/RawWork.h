// The baselines: the bare file work a job cannot do without, with plain system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/Sha256.h"

// The baselines: the bare file work a job cannot do without, with plain open/read/write/close
// and nothing else (no locks, no parsing, no checks beyond the system calls' results).
namespace sw::bench::raw {

// The copy buffer the jobs use.
inline constexpr std::size_t CopyBufferSize = 61440;

// Reads the file from start to end through one buffer of bufferSize bytes.
void ReadWhole(const std::string& path, std::size_t bufferSize);
// Copies count bytes from offset of from into a newly created file to; with a hash, the bytes
// copied are fed to it.
void CopyOutToNewFile(const std::string& from, std::uint64_t offset, std::uint64_t count,
                      const std::string& to, platform::Sha256* hash = nullptr);
// The SHA-256 of the whole file, read through the copy buffer.
platform::Sha256Digest HashWhole(const std::string& path);
// Writes bytes as the whole of a newly created file.
void WriteNewFile(const std::string& path, const std::string& bytes);
// Copies the whole file from into to at offset, without truncating to.
void CopyInAt(const std::string& from, const std::string& to, std::uint64_t offset);
// Copies the whole file from into to at offset, then zeros up to bytes written in all.
void CopyInPadded(const std::string& from, const std::string& to, std::uint64_t offset,
                  std::uint64_t bytes);
// Copies the whole file from into a newly created file to, hashing it on the way when asked.
void CopyWhole(const std::string& from, const std::string& to, platform::Sha256* hash = nullptr);
// The whole file's bytes.
std::string ReadAll(const std::string& path);
// Writes a new data file to as a tool that rebuilds the archive does: the slots of the records
// of directory (a directory file's bytes) one after the other, in directory order, each the
// file replacements gives for its name, padded with zeros to whole sectors, or else its bytes
// in the data file from. Returns the directory of the new data file.
std::string Rebuild(const std::string& from, const std::string& directory,
                    const std::unordered_map<std::string, std::string>& replacements,
                    const std::string& to);
// The data file open for writing once for a whole run, as the least work keeps it.
class DataFile {
 public:
  explicit DataFile(const std::string& path);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // The whole file from, written at offset.
  void CopyIn(const std::string& from, std::uint64_t offset);
  // The whole file from at offset, then zeros up to bytes written in all.
  void CopyInPadded(const std::string& from, std::uint64_t offset, std::uint64_t bytes);
  // Its data on the disk.
  void Sync();

 private:
  std::string path_;
  int fd_;
};

// Renames from to to, replacing a file of that name.
void Rename(const std::string& from, const std::string& to);
// Removes the file.
void Unlink(const std::string& path);

}  // namespace sw::bench::raw
