// The scene's two jobs as arguments for another process, and run from them.
#include "tests/reliability/SceneJob.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "jobs/ImportJob.h"
#include "jobs/RestoreJob.h"

namespace sw::test {

const char* SceneJobName(SceneJob job) {
  return job == SceneJob::Import ? "import" : "restore";
}

void PrepareForJob(SceneJob job, const ArchiveScene& scene) {
  if (job == SceneJob::Restore) {
    // The set comes from a real import through the same arguments another process would get, here
    // run on the default disk.
    RunJob(JobArguments(SceneJob::Import, scene));
    ASSERT_TRUE(scene.Data() == scene.imported);
  }
}

const std::string& DataAfterJob(SceneJob job, const ArchiveScene& scene) {
  return job == SceneJob::Import ? scene.imported : scene.original;
}

// RunJob reads these by position, so the order in both must change together. An import with two
// selected names makes five arguments: job, data file, mods, and the two names.
std::vector<std::string> JobArguments(SceneJob job, const ArchiveScene& scene) {
  if (job == SceneJob::Restore) {
    return {SceneJobName(job), scene.dirBackup, scene.img};
  }
  std::vector<std::string> arguments = {SceneJobName(job), scene.img, scene.mods};
  arguments.insert(arguments.end(), scene.selectedNames.begin(), scene.selectedNames.end());
  return arguments;
}

void RunJob(const std::vector<std::string>& arguments, platform::Disk& disk) {
  jobs::RunRecord record;
  NoProgress progress;
  // An import needs at least three arguments and may carry no names, in which case the range from
  // begin() + 3 is empty. A restore takes exactly three, so extra arguments fall through to the
  // exception.
  if (arguments.size() >= 3 && arguments[0] == SceneJobName(SceneJob::Import)) {
    jobs::ImportInputs inputs = {
        arguments[1], true, arguments[2], {arguments.begin() + 3, arguments.end()}};
    inputs.disk = &disk;
    jobs::RunImport(inputs, record, progress);
  } else if (arguments.size() == 3 && arguments[0] == SceneJobName(SceneJob::Restore)) {
    jobs::RunRestore(jobs::TakeRestoreInputs(arguments[1], arguments[2], disk), record, progress);
  } else {
    throw std::invalid_argument("no job named by these arguments");
  }
}

}  // namespace sw::test
