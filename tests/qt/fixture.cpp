/*
 * Builds and drives the main window for tests. Open writes the list file into the temporary
 * directory when bytes are given, constructs the window over that directory, then looks up its
 * named widgets into Controls; Show also centres it and waits until it is exposed. The row, menu,
 * drag and key helpers all act through those controls or the window, so Open or Show must run
 * first. Input goes through QTest mouse and key events, so it reaches the widgets as a user's
 * would.
 */
#include "fixture.h"

#include <QApplication>
#include <QDrag>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace pirolan::test {

namespace fs = std::filesystem;

namespace {

// Where the pointer goes to drop before `row`: the upper part of that row,
// or the free space below the last row.
QPoint GapPoint(const QListView* list, int row) {
  const int rows = list->model()->rowCount();
  // 40 px in from the left and 2 px below the row's top lands in that row's upper part.
  if (row < rows) return list->visualRect(list->model()->index(row, 0)).topLeft() + QPoint(40, 2);
  // When row equals the row count, the point is 6 px below the last row's bottom edge.
  return list->visualRect(list->model()->index(rows - 1, 0)).bottomLeft() + QPoint(40, 6);
}

// The child of window with this name and type; a test that looks for one the
// layout does not have fails here.
template <class Child>
Child* Find(const QWidget& window, const char* name) {
  auto* child = window.findChild<Child*>(QLatin1String(name));
  // Throwing makes the Controls constructor fail as a whole.
  if (child == nullptr) throw std::logic_error(std::string("no control named ") + name);
  return child;
}

}  // namespace

Controls::Controls(const QWidget& window)
    : Image1(Find<QLabel>(window, "Image1")),
      ListBox1(Find<QListView>(window, "ListBox1")),
      BitBtn1(Find<QPushButton>(window, "BitBtn1")),
      BitBtn2(Find<QPushButton>(window, "BitBtn2")),
      BitBtn3(Find<QPushButton>(window, "BitBtn3")),
      StatusBar1(Find<QStatusBar>(window, "StatusBar1")),
      StatusBar1Panel0(Find<QLabel>(window, "StatusBar1Panel0")),
      StatusBar1Panel1(Find<QLabel>(window, "StatusBar1Panel1")),
      PopupMenu1(Find<QMenu>(window, "PopupMenu1")),
      Hinzufgen1(Find<QAction>(window, "Hinzufgen1")),
      Lschen1(Find<QAction>(window, "Lschen1")) {}

qt::MainWindow& WindowFixture::Open(const std::optional<std::string>& bytes) {
  // With no bytes, any file already there is left as it is; an empty string writes an empty file.
  if (bytes) WriteBytes(ListFile(), *bytes);
  // The fetch function is taken at this point, so a test must set it before opening the window.
  window_ = std::make_unique<qt::MainWindow>([dir = Dir()] { return dir; }, fetch);
  controls_.emplace(*window_);
  return *window_;
}

qt::MainWindow& WindowFixture::Show(const std::optional<std::string>& bytes) {
  Open(bytes);
  window_->ShowCentred();
  // The result is ignored, so Show returns even if the wait for exposure runs out.
  [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(window_.get());
  return *window_;
}

QStringList WindowFixture::Rows() const {
  const QAbstractItemModel* model = controls().ListBox1->model();
  QStringList rows;
  for (int r = 0; r < model->rowCount(); ++r) rows << model->index(r, 0).data().toString();
  return rows;
}

QString WindowFixture::CountText() const { return controls().StatusBar1Panel1->text(); }

int WindowFixture::SelectedRow() const {
  const QModelIndexList rows = controls().ListBox1->selectionModel()->selectedRows();
  // Only the first selected row counts; -1 means nothing is selected.
  return rows.isEmpty() ? -1 : rows.first().row();
}

void WindowFixture::ClickRow(int row, Qt::MouseButton button) {
  QListView* list = controls().ListBox1;
  const QModelIndex index = list->model()->index(row, 0);
  // For a negative row the click lands centred, 4 px above the viewport's bottom edge.
  const QPoint at = row >= 0
                        ? list->visualRect(index).center()
                        : QPoint(list->viewport()->width() / 2, list->viewport()->height() - 4);
  QTest::mouseClick(list->viewport(), button, {}, at);
}

void WindowFixture::ClickMenuItem(QAction* item, int over_row) {
  ClickRow(over_row, Qt::RightButton);
  QMenu* menu = controls().PopupMenu1;
  // QTRY_VERIFY polls until the menu shows; on timeout it records a failure and returns before
  // clicking.
  QTRY_VERIFY(menu->isVisible());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// From the step that starts it, the drag runs an event loop of its own; the
// steps after that come from a timer that waits for the drag.
Dragged WindowFixture::DragRow(int from, int before) {
  QListView* list = controls().ListBox1;
  QWidget* viewport = list->viewport();
  const QPoint start = list->visualRect(list->model()->index(from, 0)).center();
  const QPoint end = GapPoint(list, before);
  Dragged during;
  bool dragging = false;
  QTimer wait;
  // The mouseMove that starts the drag blocks in the drag's own loop, and this timer callback runs
  // inside it; the flag stops it from starting twice.
  QObject::connect(&wait, &QTimer::timeout, viewport, [&] {
    if (dragging || list->findChild<QDrag*>() == nullptr) return;
    dragging = true;
    wait.stop();
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
      QTest::mouseMove(viewport, start + (end - start) * i / kSteps);
      QTest::qWait(10);
    }
    during.list = viewport->grab().toImage();
    const QDrag* drag = list->findChild<QDrag*>();
    // The drag picture is placed so that its hot spot sits on the drop point.
    during.picture = QRect(end - drag->hotSpot(), drag->pixmap().deviceIndependentSize().toSize());
    const auto dropped = std::chrono::steady_clock::now();
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    // Measures how long the release, which ends the drag, takes.
    during.drop = std::chrono::steady_clock::now() - dropped;
  });
  QTest::mousePress(viewport, Qt::LeftButton, {}, start);
  // A 1 ms interval polls for the QDrag child as soon as the loop runs.
  wait.start(1);
  // Far enough to start the drag.
  const int away = QApplication::startDragDistance() + 2;
  // Moves past the drag distance toward the target; if a drag begins, this returns only after the
  // timer has released it.
  QTest::mouseMove(viewport, start + QPoint(0, end.y() > start.y() ? away : -away));
  // No drag began, so the button is released here.
  if (!dragging) QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);  // none began
  return during;
}

void WindowFixture::PressKeys(const QString& keys) {
  for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
    // Only the first combination of each sequence is used, e.g. "Alt+Down" gives Key_Down with
    // AltModifier.
    const QKeyCombination combination = QKeySequence(key)[0];
    QTest::keyClick(window_->windowHandle(), combination.key(), combination.keyboardModifiers());
  }
}

void WindowFixture::MakeReadOnly(const std::string& path) const {
  // Only the write bits are removed; read and execute bits stay.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

std::string NumberedEntries(int rows) {
  std::string bytes;
  // About 40 bytes per row: the 29-character prefix, the digits and CR LF.
  bytes.reserve(static_cast<std::size_t>(rows) * 40);
  for (int i = 0; i < rows; ++i)
    bytes += "http://www.example.com/seite/" + std::to_string(i) + "\r\n";
  return bytes;
}

}  // namespace pirolan::test
