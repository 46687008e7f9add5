// The workers that run the import, the restore and the extract job on threads of their own.
#pragma once

#include <utility>

#include "jobs/ExtractJob.h"
#include "jobs/ImportJob.h"
#include "jobs/Progress.h"
#include "jobs/RestoreJob.h"
#include "jobs/RunRecord.h"
#include "platform/thread/TThread.h"

namespace sw::jobs {

// The shape of both workers: a job run on its own thread over inputs taken when the run
// starts. The record and the sink belong to the window and outlive the worker's run.
template <typename JobInputs, void (*Job)(const JobInputs&, RunRecord&, ProgressSink&)>
class JobWorker : public platform::TThread {
 public:
  JobWorker(JobInputs inputs, RunRecord& record, ProgressSink& progress)
      : inputs_(std::move(inputs)), record_(record), progress_(progress) {}
  // The thread must be gone before the inputs it reads are; TThread's own destructor runs
  // only after them.
  ~JobWorker() override { EndThread(); }
  JobWorker(const JobWorker&) = delete;
  JobWorker& operator=(const JobWorker&) = delete;

  const JobInputs& Inputs() const noexcept { return inputs_; }

 protected:
  void Execute() override { Job(inputs_, record_, progress_); }

 private:
  JobInputs inputs_;
  RunRecord& record_;
  ProgressSink& progress_;
};

// The worker of an import run.
class Importer : public JobWorker<ImportInputs, RunImport> {
 public:
  using JobWorker::JobWorker;
};

// The worker of a restore run.
class backupper : public JobWorker<RestoreInputs, RunRestore> {
 public:
  using JobWorker::JobWorker;
};

// The worker of an extraction.
class Extractor : public JobWorker<ExtractInputs, RunExtract> {
 public:
  using JobWorker::JobWorker;
};

}  // namespace sw::jobs
