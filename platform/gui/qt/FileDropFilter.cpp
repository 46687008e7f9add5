// Drags of local files accepted as copies, and their drop handed on after it has ended.
#include "platform/gui/qt/FileDropFilter.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace sw::platform {

FileDropFilter::FileDropFilter(QWidget* target,
                               std::function<void(const std::vector<std::string>&)> onDrop)
    : QObject(target), onDrop_(std::move(onDrop)) {
  target->setAcceptDrops(true);
  target->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:  // a QDragEnterEvent is a QDragMoveEvent
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (LocalFiles(*drag->mimeData()).empty()) {
        drag->ignore();
      } else {
        // A move would have the file manager delete the files once they are dropped.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      }
      return true;
    }
    case QEvent::DragLeave:
      return true;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      std::vector<std::string> paths = LocalFiles(*drop->mimeData());
      if (paths.empty()) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // The file manager waits until the drop event returns; what the handler asks of the user
      // comes after that.
      QMetaObject::invokeMethod(
          this, [this, paths = std::move(paths)] { onDrop_(paths); }, Qt::QueuedConnection);
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

std::vector<std::string> LocalFiles(const QMimeData& data) {
  std::vector<std::string> paths;
  for (const QUrl& url : data.urls()) {
    // Only this machine's files: a file URL naming another host is no path here.
    if (!url.isLocalFile() ||
        !(url.host().isEmpty() || url.host() == QStringLiteral("localhost"))) {
      continue;
    }
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!path.isEmpty()) {
      paths.emplace_back(path.constData(), static_cast<std::size_t>(path.size()));
    }
  }
  return paths;
}

}  // namespace sw::platform
