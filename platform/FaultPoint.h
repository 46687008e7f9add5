#pragma once

#include <filesystem>

#include "platform/FileError.h"

namespace sw::platform::detail {

// Called by the file layer before every operation that touches the disk. The program links a
// version that always answers 0; the test builds link a seam that can answer a system error
// number (the operation then fails with it) or end the process on the spot, as a crash would.
int FaultPoint(FileOp op, const std::filesystem::path& path) noexcept;

}  // namespace sw::platform::detail
