#pragma once

#include "jobs/ImportJob.h"
#include "jobs/ImportPlan.h"

namespace sw::jobs {

// Takes the backup copies an import plan asks for, and the directory backup file, and makes
// them durable before any slot of the run is written:
//
//  1. every new copy and the directory backup file are written as staged files, which no
//     listing shows, and their data synced as one barrier (with the older copies that stay);
//  2. the directory backup file takes its name (replacing an older one), then the folder
//     entries leading to it are synced, so that a copy never exists without it;
//  3. the copies take their names (never replacing a file), and the backup folder is synced.
//
// A name whose copy the file system will not take, or does not list as given, is refused in
// the plan (NameRefused) instead of ending the run. Any other failure raises a
// platform::FileError naming the file the user can act on: the backup copy, or the directory
// backup file. Staged files not yet named are gone with the error.
void TakeBackupCopies(const ImportInputs& inputs, ImportPlan& plan);

}  // namespace sw::jobs
