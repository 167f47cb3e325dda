#pragma once

// Form1 on the Win32 API: the main window from its dialog resource, showing
// TForm1's list and status bar and sending the window's events to its
// handlers.

#include <windows.h>
// FormHost has a MessageBox of its own; the W function is called by name.
#undef MessageBox

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "handles.h"
#include "mainform.h"
#include "page_list.h"
#include "popup_menu.h"

namespace pirolan::win32 {

class MainWindow final : public FormHost, private PageListEvents {
 public:
  // Creates the window from its layout and runs FormCreate; it stays hidden
  // until Show. Throws Error when the window cannot be created. program_dir
  // is TForm1's: asked afresh for every command.
  // fetch asks the listed sites whether they can be framed (none: never).
  MainWindow(HINSTANCE instance, std::function<std::string()> program_dir,
             FrameChecker::Fetch fetch = NetworkFetch());
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow() override;

  [[nodiscard]] HWND hwnd() const { return window_.get(); }
  [[nodiscard]] TForm1& form() { return form_; }

  void Show(int show_command) const;
  // Keyboard navigation between the controls; true when msg was used up.
  bool TranslateDialogMessage(MSG& msg) const;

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

 private:
  void RowDropped(std::size_t from, std::size_t to) override;
  void RowDoubleClicked(int row) override;
  bool KeyPressed(WPARAM key, LPARAM data) override;
  bool RowMarked(std::size_t row) override;

  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void OnInitDialog(HWND hwnd);
  void OnCommand(UINT id, UINT code);
  bool OnNotify(const NMHDR& header);
  void OnContextMenu(HWND target, LPARAM where) const;
  // Fonts, pictures, sizes and positions for the monitor's dots per inch; at
  // is the window's new top-left corner, if it moves.
  void ApplyDpi(UINT dpi, const POINT* at);
  void CentreOnScreen() const;
  [[nodiscard]] HWND Item(int id) const;

  HINSTANCE instance_;
  // Where the frame checks' threads post their wake-up: the window while it
  // exists. Before form_, so it outlives the checks' threads.
  std::atomic<HWND> wake_target_{nullptr};
  HCURSOR before_busy_ = nullptr;
  TForm1 form_;
  PopupMenu popup_;

  FontHandle form_font_;
  FontHandle label1_font_;
  FontHandle label2_font_;
  IconHandle image_;
  IconHandle big_icon_;
  IconHandle small_icon_;
  std::array<IconHandle, 3> button_pictures_;  // add, delete, create
  std::array<IconHandle, 3> menu_pictures_;

  std::optional<PageList> list_;  // ListBox1, once the window exists
  WindowHandle window_;           // last, so it goes first, while what it draws with is still there
};

}  // namespace pirolan::win32
