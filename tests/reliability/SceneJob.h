// The two jobs a real power cut is tried on, run on a scene by another process.
#pragma once

#include <string>
#include <vector>

#include "tests/reliability/ArchiveScene.h"

namespace sw::test {

// The two jobs a power cut is tried on, as run on a scene by another process.
enum class SceneJob {
  Import,  // an import with backup on, into the scene as made
  Restore  // a restore of the set that a whole import left
};
const char* SceneJobName(SceneJob job);

// Makes the scene ready for the job: a restore needs the set of a whole import.
void PrepareForJob(SceneJob job, const ArchiveScene& scene);
// The data file a whole run of the job leaves.
const std::string& DataAfterJob(SceneJob job, const ArchiveScene& scene);

// The job on the scene's paths as command-line arguments, for a run in another process.
std::vector<std::string> JobArguments(SceneJob job, const ArchiveScene& scene);
// Runs the job that JobArguments named, on the disk given; a file error propagates. Throws
// std::invalid_argument for arguments that name no job.
void RunJob(const std::vector<std::string>& arguments, platform::Disk& disk = platform::HostDisk());

}  // namespace sw::test
