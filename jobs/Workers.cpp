#include "jobs/Workers.h"

#include <utility>

namespace sw::jobs {

Importer::Importer(ImportInputs inputs, RunRecord& record, ProgressSink& progress)
    : inputs_(std::move(inputs)), record_(record), progress_(progress) {}

// The thread must be gone before the inputs it reads are; TThread's own destructor runs only
// after them.
Importer::~Importer() {
  EndThread();
}

void Importer::Execute() {
  RunImport(inputs_, record_, progress_);
}

backupper::backupper(RestoreInputs inputs, RunRecord& record, ProgressSink& progress)
    : inputs_(std::move(inputs)), record_(record), progress_(progress) {}

backupper::~backupper() {
  EndThread();
}

void backupper::Execute() {
  RunRestore(inputs_, record_, progress_);
}

}  // namespace sw::jobs
