// The drive box's volumes on Win32: the drive letters.
#include <windows.h>

#include <string>

#include "platform/gui/DriveComboBox.h"

namespace sw::platform {

std::vector<std::filesystem::path> MountedDriveRoots() {
  std::vector<std::filesystem::path> roots;
  char buffer[512] = {};
  const DWORD length = GetLogicalDriveStringsA(sizeof(buffer) - 1, buffer);
  for (const char* root = buffer; root < buffer + length && *root != '\0';
       root += std::char_traits<char>::length(root) + 1) {
    roots.emplace_back(std::string(root));
  }
  return roots;
}

}  // namespace sw::platform
