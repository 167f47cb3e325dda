#pragma once

// Answers the modal boxes, dialogs and menus that the window opens while a
// test waits inside a handler, as a person would, and records what it saw.
// It looks every few milliseconds from a thread timer, which every modal
// loop of the thread keeps dispatching.

#include <windows.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pirolan::test {

struct SeenBox {
  std::wstring caption;
  std::wstring text;
  bool stop_icon = false;
  bool any_icon = false;
  bool owner_visible = false;  // whether the main window was already shown
  bool capture_free = false;   // no window held the mouse capture
};

struct SeenInput {
  std::wstring caption;
  std::wstring prompt;
  int prompt_lines = 0;  // lines the prompt takes in its control
  bool prompt_fits = false;
  std::wstring initial_text;
  int limit = 0;
  bool ok_is_default = false;
  std::wstring ok_text;
  std::wstring cancel_text;
  std::wstring final_text;    // what the field held when OK was pressed
  bool on_clipboard = false;  // the text to paste got onto the clipboard
  SIZE client{};              // the dialog's client area
  std::map<int, RECT> rects;  // each control's rectangle in it, by id
  LONG font_height = 0;       // the edit field's font, as a character height
};

struct SeenMenu {
  std::vector<UINT> commands;
  bool owner_drawn = true;
  int list_selection = -2;  // the list's selection while the menu was open
  RECT rect{};              // where it opened, on the screen
};

class DialogRobot {
 public:
  DialogRobot();
  DialogRobot(const DialogRobot&) = delete;
  DialogRobot& operator=(const DialogRobot&) = delete;
  ~DialogRobot();

  // The next input dialog: type text and press OK, or (nullopt) press Abbrechen.
  void Answer(std::optional<std::wstring> text) { answers_.push_back({std::move(text), {}}); }
  // The next input dialog: type text, put clipboard on the clipboard, press
  // Ctrl+V in the field, then OK.
  void AnswerByPaste(std::wstring text, std::wstring clipboard) {
    answers_.push_back({std::move(text), std::move(clipboard)});
  }
  // The next context menu: pick the item at this position, or (nullopt) close it.
  void Pick(std::optional<int> position) { picks_.push_back(position); }

  std::vector<SeenBox> boxes;
  std::vector<SeenInput> inputs;
  std::vector<SeenMenu> menus;
  int unexpected = 0;  // dialogs or menus nobody had an answer for

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void Look();
  void AnswerBox(HWND box);
  void AnswerInput(HWND dialog);
  void AnswerMenu(HWND menu_window);

  UINT_PTR timer_ = 0;
  bool busy_ = false;
  HWND answered_menu_ = nullptr;  // its keys are on their way
  struct Reply {
    std::optional<std::wstring> typed;  // nullopt: Abbrechen
    std::optional<std::wstring> pasted;
  };
  std::deque<Reply> answers_;
  std::deque<std::optional<int>> picks_;
};

std::wstring WindowText(HWND hwnd);
// A key pressed and let go, queued for target.
void PostKey(HWND target, int key);
std::wstring ClassOf(HWND hwnd);
// A control's rectangle in its parent's client coordinates.
RECT ClientRectOf(HWND child);
// The selected row of the main window's list, -1 for none.
int ListSelection(HWND list);

}  // namespace pirolan::test
