#pragma once

// A window over a temporary program directory and a temporary browser
// profile, with helpers that act on it through its widgets.

#include <QImage>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "browser_sandbox.h"
#include "main_window.h"
#include "modals.h"
#include "testutil.h"

class QAction;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStatusBar;

namespace pirolan::test {

// The window's controls, found by their names in res/mainform.ui.
struct Controls {
  explicit Controls(const QWidget& window);

  QLabel* Image1;
  QListView* ListBox1;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QStatusBar* StatusBar1;
  QLabel* StatusBar1Panel0;
  QLabel* StatusBar1Panel1;
  QMenu* PopupMenu1;
  QAction* Hinzufgen1;
  QAction* Lschen1;
};

// What a drag of a row showed just before the release, and how long the
// drop took.
struct Dragged {
  QImage list;    // the list's viewport
  QRect picture;  // where the row's picture hung, in the viewport
  std::chrono::steady_clock::duration drop{};
};

class WindowFixture {
 public:
  explicit WindowFixture(bool with_profile = true) : browser_(with_profile) {}

  [[nodiscard]] std::string Dir() const { return dir_.path().string() + "/"; }
  [[nodiscard]] std::string ListFile() const { return Dir() + "webseiten.txt"; }
  [[nodiscard]] std::string PageFile() const { return Dir() + "prl.htm"; }
  [[nodiscard]] const BrowserSandbox& browser() const { return browser_; }

  // Creates the window over a list file with these bytes (none: no file).
  qt::MainWindow& Open(const std::optional<std::string>& bytes);
  // Creates and shows it, ready for clicks.
  qt::MainWindow& Show(const std::optional<std::string>& bytes);

  [[nodiscard]] qt::MainWindow& window() { return *window_; }
  [[nodiscard]] const Controls& controls() const { return *controls_; }
  [[nodiscard]] QStringList Rows() const;
  [[nodiscard]] QString CountText() const;
  [[nodiscard]] int SelectedRow() const;

  // Clicks row (or right-clicks it); -1 clicks below the last row.
  void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton);
  // Opens the context menu over the list and clicks one of its items.
  void ClickMenuItem(QAction* item, int over_row = -1);
  // Drags row `from` with the left button to the gap before row `before`
  // (the row count: the space below the last row), as a hand does: press,
  // a few steps, release.
  Dragged DragRow(int from, int before);
  // Presses keys, one after another, through the window system: "Alt+Down F2".
  void PressKeys(const QString& keys);

  void MakeReadOnly(const std::string& path) const;

  Modals modals;
  // How the window asks the listed sites; none (no site is asked) unless a
  // test sets one before it opens the window.
  FrameChecker::Fetch fetch;

 private:
  TempDir dir_;
  BrowserSandbox browser_;
  std::unique_ptr<qt::MainWindow> window_;
  std::optional<Controls> controls_;
};

// A list file's bytes with rows numbered entries, for the tests of huge lists.
std::string NumberedEntries(int rows);

// The ways to run the add and delete commands; the Delete key on the list
// runs only delete.
enum class Via { Button, Menu, Key };

}  // namespace pirolan::test
