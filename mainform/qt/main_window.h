#pragma once

// Form1 on Qt Widgets: the window from res/mainform.ui, showing TForm1's list
// and status bar and passing the window's events to its handlers.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "flat_menu_style.h"
#include "list_model.h"
#include "mainform.h"

class QIcon;
class QKeyEvent;
class QLabel;
class QMouseEvent;

namespace Ui {
class Form1;
}

namespace pirolan::qt {

// The application icon in all its sizes.
QIcon GlobeIcon();

class MainWindow final : public QWidget, public FormHost {
 public:
  // Creates the window from its layout and runs FormCreate, whose error box
  // appears before the window does; the window stays hidden until shown.
  // program_dir is TForm1's: asked afresh for every command.
  // fetch asks the listed sites whether they can be framed (none: never).
  explicit MainWindow(std::function<std::string()> program_dir,
                      FrameChecker::Fetch fetch = NetworkFetch(), QWidget* parent = nullptr);
  ~MainWindow() override;

  [[nodiscard]] TForm1& form() { return form_; }

  // Shows the window in the middle of its screen.
  void ShowCentred();

  void ListReset() override;
  void ListInserted(std::size_t row) override;
  void ListRemoved(std::size_t row) override;
  void ListMoved(std::size_t from, std::size_t to) override;
  void ListChanged(std::size_t row) override;
  void StatusPanelChanged(std::size_t panel) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                  std::size_t max_length) override;
  void MessageBox(const std::string& caption, const std::string& text, Icon icon) override;
  void CancelMouseCapture() override;
  bool SetClipboardText(const std::string& text) override;
  void WakeUp() override;
  void MarksChanged() override;
  void BusyCursor(bool on) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ConnectEvents();
  // The list's keys and double-clicks for TForm1; true: used up.
  bool ListKeyPress(const QKeyEvent& press);
  bool ListDoubleClick(const QMouseEvent& click);
  // Modal boxes centre on the window once it is on screen, else on the screen.
  [[nodiscard]] QWidget* DialogParent();

  std::unique_ptr<Ui::Form1> ui_;
  std::array<QLabel*, 2> panels_{};
  FlatMenuStyle menu_style_;
  TForm1 form_;
  ListModel model_;
};

}  // namespace pirolan::qt
