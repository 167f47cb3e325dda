#pragma once

// A window over a temporary program directory and a temporary browser
// profile, with helpers that act on it through its widgets.

#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "browser_sandbox.h"
#include "main_window.h"
#include "modals.h"
#include "testutil.h"

class QAction;
class QPushButton;

namespace pirolan::test {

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
  [[nodiscard]] QStringList Rows() const;
  [[nodiscard]] QString CountText() const;
  [[nodiscard]] int SelectedRow() const;

  // Clicks row (or right-clicks it); -1 clicks below the last row.
  void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton);
  // Opens the context menu over the list and clicks one of its items.
  void ClickMenuItem(QAction* item, int over_row = -1);

  void MakeReadOnly(const std::string& path) const;

  Modals modals;

 private:
  TempDir dir_;
  BrowserSandbox browser_;
  std::unique_ptr<qt::MainWindow> window_;
};

// The ways to run the add and delete commands; the Delete key on the list
// runs only delete.
enum class Via { Button, Menu, Key };

}  // namespace pirolan::test
