#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace sw::ui {

// Names a control after its field and puts it at its bounds (left, top, width, height) in
// its parent's client area.
template <class Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

// A label sizes itself to its text from its top-left corner on, as labels of this kind do,
// so that a font wider than the one the window was laid out for never cuts it off.
inline QLabel* PlaceLabel(QLabel* label, const char* name, int left, int top) {
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace sw::ui
