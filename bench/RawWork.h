// The baselines: the bare file work a job cannot do without, with plain system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
// Copies the whole file from into a newly created file to, hashing it on the way when asked.
void CopyWhole(const std::string& from, const std::string& to, platform::Sha256* hash = nullptr);
// Removes the file.
void Unlink(const std::string& path);

}  // namespace sw::bench::raw
