// A benchmark's scratch folder made fresh and removed whole.
#include "bench/ScratchFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace sw::bench {

// Throws when no folder can be made, so a constructed object has a folder of its own.
ScratchFolder::ScratchFolder(const std::filesystem::path& parent) {
  const std::filesystem::path base =
      parent.empty() ? std::filesystem::temp_directory_path() : parent;
  std::string pattern = (base / "sektorwerk-bench-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X's in place, so the pattern must be writable and
  // end in them.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a scratch folder in " + base.string());
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The overload with an error code keeps a failed removal from throwing out of the destructor,
  // which would end the program.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace sw::bench
