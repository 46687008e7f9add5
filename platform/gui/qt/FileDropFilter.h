// Drops of local files on a widget, taken from the system's file manager on Qt.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace sw::platform {

// Makes its target (owned by it) take drags of local files, as copies, and hands the paths of
// each drop to onDrop once the drop has ended; anything else dragged there is refused.
class FileDropFilter : public QObject {
 public:
  FileDropFilter(QWidget* target, std::function<void(const std::vector<std::string>&)> onDrop);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const std::vector<std::string>&)> onDrop_;
};

// The paths of the local files data carries, each as the bytes the file manager named: the
// URI list's percent-encoding undone, so that a name that is no valid text in the system's
// encoding reaches the disk as it is.
std::vector<std::string> LocalFiles(const QMimeData& data);

}  // namespace sw::platform
