// Acting on a Qt modal box once the code under test shows it.
#pragma once

#include <QWidget>
#include <functional>

namespace sw::test {

// Arranges for act to run on the modal window of kind Box once the code under test has shown
// it: looks for it again and again while events are handled, up to the bound. A box that act
// leaves open is rejected, so that the test goes on (and its checks fail) instead of waiting
// for a person. Call it before the code that shows the box.
void WhenModalShown(const std::function<bool(QWidget&)>& isTheBox,
                    const std::function<void(QWidget&)>& act);

template <class Box>
void WhenModalShown(const std::function<void(Box&)>& act) {
  WhenModalShown([](QWidget& widget) { return qobject_cast<Box*>(&widget) != nullptr; },
                 [act](QWidget& widget) { act(*qobject_cast<Box*>(&widget)); });
}

}  // namespace sw::test
