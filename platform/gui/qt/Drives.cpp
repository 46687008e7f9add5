// The drive box's volumes on Qt: the mounted file systems.
#include <QDir>
#include <QStorageInfo>
#include <algorithm>

#include "platform/gui/DriveComboBox.h"
#include "platform/gui/qt/Text.h"

namespace sw::platform {

// Gathers the root paths of the volumes that are both valid and ready, adds the system root, and
// returns them sorted without duplicates, the system root in front.
std::vector<std::filesystem::path> MountedDriveRoots() {
  std::vector<std::filesystem::path> roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady()) {
      roots.emplace_back(ToText(volume.rootPath()));
    }
  }
  const std::filesystem::path systemRoot = std::filesystem::path(ToText(QDir::rootPath()));
  roots.push_back(systemRoot);
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  // Keeps the others in sorted order: with C:/ as system root, A:/, C:/, D:/ becomes C:/, A:/,
  // D:/.
  std::stable_partition(roots.begin(), roots.end(),
                        [&](const std::filesystem::path& root) { return root == systemRoot; });
  return roots;
}

}  // namespace sw::platform
