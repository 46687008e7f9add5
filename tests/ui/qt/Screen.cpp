// The windows as a person meets them, on Qt: read from the widgets, driven through QTest's
// mouse and key events, on the offscreen platform.
#include "tests/ui/Screen.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "platform/gui/qt/QtControls.h"

namespace sw::test {
namespace {

using platform::qt::Widget;

// Reads and drives the windows through the Qt widgets that Widget returns for the platform's
// controls. The readers copy widget state into plain strings and structs; the actions send mouse,
// key and drop events to the widgets, except Choose, which triggers a menu action directly. Rows,
// columns, menus and items count from 0 and must exist, since the lookups don't check them.
// PrepareToolkit has to run before the application object is made, because Qt picks its platform
// then.
std::string Text(const QString& text) {
  return text.toStdString();
}

// Check boxes are covered by the button case, as QCheckBox is a QAbstractButton. A widget of a
// kind not asked for gives an empty text, so ShownControls reports a text width of 0 for it.
QString TextOf(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return button->text();
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return label->text();
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    return edit->text();
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
    return box->title();
  }
  return {};
}

// What the widget's style leaves its text.
int TextRoom(const QWidget* control, const QString& text) {
  if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
    QStyleOptionButton option;
    option.initFrom(check);
    option.text = text;
    // The style's contents rectangle leaves out the check mark and the gap beside it, which the
    // full width would count as room for text.
    return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
  }
  if (qobject_cast<const QPushButton*>(control) != nullptr) {
    // The frame is taken off on both sides: a button 33 wide with a frame of 2 leaves 33 - 2 * 2 =
    // 29.
    return control->width() -
           2 * control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control);
  }
  if (qobject_cast<const QGroupBox*>(control) != nullptr) {
    // A box 313 wide leaves 297 for its title.
    return control->width() - 16;
  }
  return control->width();
}

// Qt's own parts of a widget (viewports, scroll bars) carry names of Qt's.
bool IsControl(const QWidget* widget) {
  // A widget without a name is taken for an inner part as well. ClientArea is left out by its
  // name, being the container that Shown measures and not a control.
  const QString name = widget->objectName();
  return !name.isEmpty() && !name.startsWith(QStringLiteral("qt_")) &&
         name != QStringLiteral("ClientArea");
}

QMenuBar* Bar(const platform::TMainMenu& bar) {
  return Widget(bar);
}

// The action at this place must own a submenu; for a plain action menu() is null, and the callers
// use the result unchecked.
QMenu* MenuAt(const platform::TMainMenu& bar, int menu) {
  return Bar(bar)->actions().at(menu)->menu();
}

// Where a key pressed while form is in front goes: to its widget that has the focus, or to the
// window when none has.
QWidget* KeyTarget(const platform::TForm& form) {
  QWidget* window = Widget(form);
  QWidget* focus = QApplication::focusWidget();
  // The focus widget is one for the whole application, so it may belong to another window. The key
  // then goes to this form's window and not to the other one.
  return focus != nullptr && focus->window() == window ? focus : window;
}

}  // namespace

void PrepareToolkit() {
  // A platform already chosen in the environment wins, so the same tests can also run on a visible
  // one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
}

void PrepareApplication(platform::TApplication& /*app*/) {
  // By default Qt quits the application once its last window closes, which could end an event loop
  // that a test still needs after closing its form.
  QApplication::setQuitOnLastWindowClosed(false);
}

void HandlePendingEvents() {
  // Returns as soon as nothing is pending; the 10 is a limit in milliseconds that keeps a steady
  // stream of events from holding the caller.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

std::vector<ShownControl> ShownControls(const platform::TForm& form) {
  std::vector<ShownControl> shown;
  // The search goes through the whole tree below the form, so controls inside a group box are
  // found too. Their bounds are relative to the parent, whose name is stored beside their own.
  for (const QWidget* control : Widget(form)->findChildren<QWidget*>()) {
    if (!IsControl(control)) {
      continue;
    }
    const QString text = TextOf(control);
    const QRect bounds = control->geometry();
    // The text is measured in the control's own font and stored next to the room for it, so a
    // caller can tell whether it is cut: an advance of 40 in a room of 29 is.
    shown.push_back({Text(control->objectName()),
                     Text(control->parentWidget()->objectName()),
                     {bounds.x(), bounds.y(), bounds.width(), bounds.height()},
                     Text(text),
                     control->fontMetrics().horizontalAdvance(text),
                     control->fontMetrics().height(),
                     TextRoom(control, text)});
  }
  return shown;
}

ShownWindow Shown(const platform::TForm& form) {
  QWidget* window = Widget(form);
  // Waiting for the window to be exposed and handling what is pending lets the layout settle
  // before sizes are read. A hidden window is never exposed, so the wait would only run into its
  // timeout.
  if (window->isVisible()) {
    (void)QTest::qWaitForWindowExposed(window);
    QCoreApplication::processEvents();
  }
  const auto* client = window->findChild<QWidget*>(QStringLiteral("ClientArea"));
  const auto* bar = window->findChild<QMenuBar*>();
  ShownWindow shown;
  shown.clientWidth = client->width();
  shown.clientHeight = client->height();
  // The client area has to start just where the bar ends: at y 22 under a bar 22 high, at y 0 in a
  // window without one.
  shown.menuAboveClient = client->y() == (bar != nullptr ? bar->height() : 0);
  // Equal limits leave no other size to drag the window to.
  shown.fixedSize = window->minimumSize() == window->maximumSize();
  shown.maximizeBox = window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
  shown.minimizeBox = window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
  // Both centres are in screen coordinates, the window's taken with its frame and the screen's
  // without reserved areas such as a task bar. A centred window gives 0 for both offsets, or close
  // to it through rounding to whole pixels.
  const QPoint offset =
      window->frameGeometry().center() - window->screen()->availableGeometry().center();
  shown.centreOffsetX = offset.x();
  shown.centreOffsetY = offset.y();
  return shown;
}

std::vector<std::string> MenuCaptions(const platform::TMainMenu& bar) {
  std::vector<std::string> captions;
  for (const QAction* action : Bar(bar)->actions()) {
    captions.push_back(Text(action->text()));
  }
  return captions;
}

std::vector<std::string> MenuCaptions(const platform::TMainMenu& bar, int menu) {
  std::vector<std::string> captions;
  for (const QAction* action : MenuAt(bar, menu)->actions()) {
    captions.push_back(Text(action->text()));
  }
  return captions;
}

void Choose(const platform::TMainMenu& bar, int menu, int item) {
  // A disabled action takes no trigger, as its greyed line takes no click.
  MenuAt(bar, menu)->actions().at(item)->trigger();
}

ShownMenuItem Shown(const platform::TMainMenu& bar, int menu, int item) {
  const QAction* action = MenuAt(bar, menu)->actions().at(item);
  return {action->isChecked(), action->isEnabled()};
}

std::vector<std::string> MemoLines(const platform::TMemo& memo) {
  std::vector<std::string> lines;
  // Empty parts are kept: an empty memo gives one empty line, and "a\nb\n" gives "a", "b" and an
  // empty third.
  for (const QString& line : Widget(memo)->toPlainText().split(QLatin1Char('\n'))) {
    lines.push_back(Text(line));
  }
  return lines;
}

bool ReadOnly(const platform::TMemo& memo) {
  return Widget(memo)->isReadOnly();
}

bool ExtendedSelection(const platform::TListBox& list) {
  return Widget(list)->selectionMode() == QAbstractItemView::ExtendedSelection;
}

ShownBar Shown(const platform::TProgressBar& bar) {
  const QProgressBar* shown = Widget(bar);
  return {shown->minimum(), shown->maximum(), shown->value()};
}

ShownStatusBar Shown(const platform::TStatusBar& bar) {
  // By the margins below, a bar 313 wide has room for 313 - 18 = 295 pixels of message.
  QStatusBar* shown = Widget(bar);
  // Widgets added to the bar would stand beside its message as parts of their own. The bar
  // draws its message from 6 pixels in to 12 pixels before its end.
  return {shown->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty(),
          Text(shown->currentMessage()),
          shown->fontMetrics().horizontalAdvance(shown->currentMessage()), shown->width() - 18};
}

std::string LineText(const platform::TListBox& list, int row) {
  return Text(Widget(list)->item(row)->text());
}

int LineHeight(const platform::TListBox& list, int row) {
  QListWidget* view = Widget(list);
  return view->visualItemRect(view->item(row)).height();
}

std::vector<std::uint32_t> LinePixels(const platform::TListBox& list, int row) {
  QListWidget* view = Widget(list);
  // The item's rectangle is in viewport coordinates, so the viewport is grabbed and not the list,
  // whose frame would shift the picture. Grabbing paints the line anew, with its present selection
  // and colours.
  const QImage line = view->viewport()->grab(view->visualItemRect(view->item(row))).toImage();
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < line.height(); ++y) {
    for (int x = 0; x < line.width(); ++x) {
      // Drops the alpha byte, so that only the colour is compared: opaque red, 0xFFFF0000, becomes
      // 0xFF0000. Pixels are stored row by row from the top left.
      pixels.push_back(line.pixel(x, y) & 0xFFFFFFU);
    }
  }
  return pixels;
}

void ClickLine(const platform::TListBox& list, int row, HeldKey key) {
  QListWidget* view = Widget(list);
  const Qt::KeyboardModifiers modifiers = key == HeldKey::Control ? Qt::ControlModifier
                                          : key == HeldKey::Shift ? Qt::ShiftModifier
                                                                  : Qt::NoModifier;
  // Unlike ClickRow this doesn't scroll, so the line must already be in view for the click to hit
  // it.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                    view->visualItemRect(view->item(row)).center());
}

void DoubleClickLine(const platform::TListBox& list, int row) {
  QListWidget* view = Widget(list);
  const QPoint centre = view->visualItemRect(view->item(row)).center();
  // A double click is a click and then the second press (Qt's item views need the first).
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void DropFiles(const platform::TListBox& list, const std::vector<std::string>& paths) {
  QWidget* target = Widget(list)->viewport();
  // The drag goes only to a widget that takes drops, and drops only where its enter was taken.
  if (!target->acceptDrops()) {
    return;
  }
  // As a file manager writes it: a URI a line, each byte of the path percent-encoded but for
  // the unreserved ones and "/".
  QByteArray uris;
  for (const std::string& path : paths) {
    uris += "file://" +
            QByteArray(path.data(), static_cast<qsizetype>(path.size())).toPercentEncoding("/") +
            "\r\n";
  }
  // The drag events keep only a pointer to this object, so it has to live until the drop has been
  // delivered.
  QMimeData data;
  data.setData(QStringLiteral("text/uri-list"), uris);
  const QPoint centre = target->rect().center();
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  // Enter, move and drop follow in the order Qt gives them in a real drag. sendEvent delivers at
  // once, so isAccepted already holds the target's answer, and a refusal ends the drag before the
  // drop.
  QDragEnterEvent enter(centre, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) {
    return;
  }
  QDragMoveEvent move(centre, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) {
    return;
  }
  QDropEvent drop(QPointF(centre), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  // Lets work that the drop put off until later events run before the caller looks at the result.
  HandlePendingEvents();
}

void Press(const platform::TButton& button) {
  QTest::mouseClick(Widget(button), Qt::LeftButton);
}

void Press(const platform::TCheckBox& box) {
  // With no position given QTest clicks the middle of the widget, so the style must count that
  // spot as part of the check box.
  QTest::mouseClick(Widget(box), Qt::LeftButton);
}

void PressEnter(const platform::TListBox& list) {
  // Keys go to the view itself, while mouse events go to its viewport.
  QTest::keyClick(Widget(list), Qt::Key_Return);
}

void Type(const platform::TEdit& edit, const std::string& text) {
  QLineEdit* field = Widget(edit);
  // Puts the cursor at the end and drops any selection, so the text is appended; with a selection
  // the first key would replace it.
  field->end(false);
  QTest::keyClicks(field, QString::fromStdString(text));
}

std::vector<std::string> ColumnCaptions(const platform::TListView& list) {
  const QAbstractItemModel* model = Widget(list)->model();
  std::vector<std::string> captions;
  for (int column = 0; column < model->columnCount(); ++column) {
    captions.push_back(Text(model->headerData(column, Qt::Horizontal).toString()));
  }
  return captions;
}

int ShownRows(const platform::TListView& list) {
  // Counts the model's rows, so those scrolled out of view are included.
  return Widget(list)->model()->rowCount();
}

std::string CellText(const platform::TListView& list, int row, int column) {
  const QAbstractItemModel* model = Widget(list)->model();
  return Text(model->data(model->index(row, column)).toString());
}

std::vector<int> SelectedRows(const platform::TListView& list) {
  std::vector<int> rows;
  for (const QModelIndex& index : Widget(list)->selectionModel()->selectedRows()) {
    rows.push_back(index.row());
  }
  // The selection model promises no row order: picking row 4 and then row 1 may give 4, 1, which
  // becomes 1, 4 here.
  std::sort(rows.begin(), rows.end());
  return rows;
}

ShownSortMark SortMark(const platform::TListView& list) {
  const QHeaderView* header = Widget(list)->horizontalHeader();
  // The header holds a section and an order even while its indicator is hidden, so they are read
  // only when it shows; otherwise the default mark is returned.
  if (!header->isSortIndicatorShown()) {
    return {};
  }
  return {header->sortIndicatorSection(), header->sortIndicatorOrder() == Qt::DescendingOrder};
}

namespace {

QPoint RowCentre(QTableView* view, int row) {
  const QModelIndex index = view->model()->index(row, 0);
  // Scrolling must come before the rectangle is read. The centre of a row out of view lies outside
  // the viewport, where a click would miss it.
  view->scrollTo(index);
  return view->visualRect(index).center();
}

}  // namespace

void ClickRow(const platform::TListView& list, int row, HeldKey key) {
  QTableView* view = Widget(list);
  const Qt::KeyboardModifiers modifiers = key == HeldKey::Control ? Qt::ControlModifier
                                          : key == HeldKey::Shift ? Qt::ShiftModifier
                                                                  : Qt::NoModifier;
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, RowCentre(view, row));
}

void DoubleClickRow(const platform::TListView& list, int row) {
  QTableView* view = Widget(list);
  // Taken once, so that both presses land on the same spot.
  const QPoint centre = RowCentre(view, row);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void ClickColumn(const platform::TListView& list, int column) {
  QHeaderView* header = Widget(list)->horizontalHeader();
  // The viewport position allows for sideways scrolling. A section that starts at 100 and is 80
  // wide is clicked at x 140, away from its edges, where a press could start a resize.
  const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                      header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void PressEnter(const platform::TListView& list) {
  QTest::keyClick(Widget(list), Qt::Key_Return);
}

void PressSelectAll(const platform::TListView& list) {
  QTest::keyClick(Widget(list), Qt::Key_A, Qt::ControlModifier);
}

std::string AccessibleName(const platform::TControl& control) {
  // Asks for the name that a screen reader would be given. A control without an accessible
  // interface gives an empty string, just like one without a name.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Widget(control));
  return accessible != nullptr ? Text(accessible->text(QAccessible::Name)) : std::string();
}

void PressTab(const platform::TForm& form, bool backwards) {
  // Sent to the focused widget first, because it may use Tab itself instead of letting the focus
  // move on.
  QWidget* target = KeyTarget(form);
  // Shift+Tab reaches a widget as Qt's own key for it, with Shift held.
  QTest::keyClick(target, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                  backwards ? Qt::ShiftModifier : Qt::NoModifier);
}

void PressEscape(const platform::TForm& form) {
  QTest::keyClick(KeyTarget(form), Qt::Key_Escape);
}

std::string FocusedControl(const platform::TForm& form) {
  // A window's activation reaches the widgets as an event.
  HandlePendingEvents();
  const QWidget* window = Widget(form);
  // The focus may lie in a part of a control, such as a list's viewport.
  for (const QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus != window;
       focus = focus->parentWidget()) {
    // Climbs from the focused part to the nearest named control, so focus in a list's viewport
    // gives the list's name. A control of another window gives an empty string, as does focus on
    // the window itself or nowhere.
    if (IsControl(focus)) {
      return focus->window() == window ? Text(focus->objectName()) : std::string();
    }
  }
  return {};
}

bool IsActive(const platform::TForm& form) {
  HandlePendingEvents();
  return Widget(form)->isActiveWindow();
}

}  // namespace sw::test
