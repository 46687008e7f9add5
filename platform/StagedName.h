// The hidden name a file of ours is written under beside its final name until it is named.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace sw::platform {

// The hidden name under which a file of ours is written beside its final name
// ("." + final name + ".sektorwerk-" + process id + "-" + serial), so that a crash leaves
// nothing a listing shows, and the leftovers of ended processes can be told from the files of
// a run still going.
std::filesystem::path StagedNameFor(const std::filesystem::path& finalPath, std::uint64_t processId,
                                    std::uint64_t serial);
// The process id in such a name, or nothing when the name is not one of ours.
std::optional<std::uint64_t> StagedNameOwner(std::string_view name);

class Disk;
// Removes through disk what staged names of processes that are neither this one (self) nor
// running left in folder: files, and the staging folders of an earlier version of the program
// with the files in them. Failures are ignored: the leftovers are hidden and never taken for
// anything of a set.
void RemoveStaleStagedIn(Disk& disk, const std::filesystem::path& folder, std::uint64_t self,
                         bool (*running)(std::uint64_t processId));

}  // namespace sw::platform
