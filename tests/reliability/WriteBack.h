// What a power cut test forces onto the disk: a whole file system, or only file data.
#pragma once

#include <filesystem>

namespace sw::test {

// Everything written to the file system that holds path reaches its disk, its journal too.
void SyncFileSystem(const std::filesystem::path& path);

// The data of every file under folder (links not followed), and of every file of its file
// system that this process holds open, reaches the disk, as the system's write-back sends it
// on its own after a while; the journal is not committed, so names, lengths and new blocks
// stay as the last commit left them. What a power cut leaves of a long or slow run, whose data
// went out ahead of the file system's records. Files held open are written back through their
// own descriptors: another open of a file with a write lease would break the lease.
void WriteBackDataOnly(const std::filesystem::path& folder);

}  // namespace sw::test
