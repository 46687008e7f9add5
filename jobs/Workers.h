#pragma once

#include "jobs/ImportJob.h"
#include "jobs/Progress.h"
#include "jobs/RestoreJob.h"
#include "jobs/RunRecord.h"
#include "platform/TThread.h"

namespace sw::jobs {

// The worker of an import run: runs RunImport on its own thread. The record and the sink
// belong to the window and outlive the worker's run.
class Importer : public platform::TThread {
 public:
  Importer(ImportInputs inputs, RunRecord& record, ProgressSink& progress);
  ~Importer() override;
  const ImportInputs& Inputs() const noexcept { return inputs_; }

 protected:
  void Execute() override;

 private:
  ImportInputs inputs_;
  RunRecord& record_;
  ProgressSink& progress_;
};

// The worker of a restore run: runs RunRestore on its own thread.
class backupper : public platform::TThread {
 public:
  backupper(RestoreInputs inputs, RunRecord& record, ProgressSink& progress);
  ~backupper() override;
  const RestoreInputs& Inputs() const noexcept { return inputs_; }

 protected:
  void Execute() override;

 private:
  RestoreInputs inputs_;
  RunRecord& record_;
  ProgressSink& progress_;
};

}  // namespace sw::jobs
