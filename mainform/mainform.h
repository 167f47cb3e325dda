#pragma once

// The main window's behaviour, written once for every toolkit: the controls
// the handlers touch and the handlers themselves. A front end shows the
// window from its layout data, implements FormHost and forwards events.

#include <array>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "frame_checks.h"
#include "pirolan/stringlist.h"
#include "pirolan/version.h"

namespace pirolan {

inline constexpr const char* kApplicationTitle = PIROLAN_TITLE;

// Texts are UTF-8 in both directions.
class FormHost {
 public:
  enum class Icon { None, Stop };

  // The add dialog's field takes at most this many characters (UTF-16 units).
  static constexpr std::size_t kInputMaxLength = 255;

  virtual ~FormHost() = default;

  // The list box's rows changed: all of them, one inserted, one removed
  // (after which no row is selected), one moved (the rows between from and
  // to shift by one towards from; afterwards row to, ListBox1.ItemIndex, is
  // the selected row), or one row's text (the selection stays).
  virtual void ListReset() = 0;
  virtual void ListInserted(std::size_t row) = 0;
  virtual void ListRemoved(std::size_t row) = 0;
  // A host that does not follow single moves and changes shows every row again.
  virtual void ListMoved(std::size_t /*from*/, std::size_t /*to*/) { ListReset(); }
  virtual void ListChanged(std::size_t /*row*/) { ListReset(); }
  virtual void StatusPanelChanged(std::size_t panel) = 0;

  // The modal input dialog, its field starting with value and taking at
  // most max_length characters (UTF-16 units); value holds the edited text
  // only when it returns true.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                          std::size_t max_length) = 0;
  // A modal box with one OK button.
  virtual void MessageBox(const std::string& caption, const std::string& text, Icon icon) = 0;
  // Ends whatever mode holds the mouse capture.
  virtual void CancelMouseCapture() = 0;
  // Puts text on the clipboard, as a copy does; false when it could not.
  virtual bool SetClipboardText(const std::string& text) = 0;

  // The sites' frame checks. From any thread: asks the event loop to call
  // TForm1::FrameChecksArrived soon. Rows' marks changed: the list's rows
  // are drawn again. A busy cursor over the window while on.
  virtual void WakeUp() {}
  virtual void MarksChanged() {}
  virtual void BusyCursor(bool /*on*/) {}
};

struct TListBox {
  StringList Items;    // the page list: the only copy in memory
  int ItemIndex = -1;  // the selected row, -1 for none
};

// The keys the list acts on, mapped by a front end from its toolkit's codes.
// None is what a handled key becomes (as a handler sets Key to 0).
enum class ListKey { None, Up, Down, F2, Delete };
// The modifier keys held down with it: none, Alt alone, or any other mix.
enum class Modifiers { None, Alt, Other };

// The count text: the number of entries, then " Webseite(n)".
std::string CountText(std::size_t entries);

struct TStatusBar {
  std::array<std::string, 2> Panels{"", CountText(0)};
};

class TForm1 {
 public:
  // program_dir yields the directory the files live in, ending with its
  // separator. It is asked afresh for every command, so the files follow the
  // program's folder when it is renamed or moved while the program runs.
  // fetch asks the listed sites whether they let the page show them in a
  // frame; none: no site is asked.
  TForm1(FormHost& host, std::function<std::string()> program_dir, FrameChecker::Fetch fetch = {});

  TListBox ListBox1;
  TStatusBar StatusBar1;

  void FormCreate();
  void BitBtn1Click();     // add
  void Hinzufgen1Click();  // add, from the context menu
  void BitBtn2Click();     // delete
  void Lschen1Click();     // delete, from the context menu
  void BitBtn3Click();     // create

  // The list's own events. ListBox1DblClick edits the entry at row (the row
  // under the pointer, -1 for none). ListBox1DragDrop moves the entry at
  // from so that it ends at row to: a drop before row r gives to = r when
  // r <= from, else r - 1. ListBox1KeyDown: Alt+Up and Alt+Down move the
  // selected entry one place, F2 edits it, Delete runs the delete command on
  // it; a key it uses comes back as ListKey::None, for the front end to drop.
  void ListBox1DblClick(int row);
  void ListBox1DragDrop(std::size_t from, std::size_t to);
  void ListBox1KeyDown(ListKey& key, Modifiers modifiers);

  // The frame checks. ListBox1Click: the selection changed (the host has set
  // ItemIndex); panel 0 tells the selected entry's verdict. FrameChecksArrived:
  // the host's answer to FormHost::WakeUp. ListBox1Marked: the row's site
  // refuses to be shown in a frame (asked for, a row counts as on screen and
  // is checked first); ListBox1MarkText says why, for screen readers.
  void ListBox1Click();
  void FrameChecksArrived();
  [[nodiscard]] bool ListBox1Marked(std::size_t row);
  [[nodiscard]] std::string ListBox1MarkText(std::size_t row);

  // Runs an event handler as the event loop does: what it lets through goes
  // to the standard error report.
  template <class... Params, class... Args>
  void Dispatch(void (TForm1::*handler)(Params...), Args&&... args) {
    try {
      (this->*handler)(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
      ShowException(e);
    }
  }
  void ShowException(const std::exception& e);

 private:
  [[nodiscard]] std::string ListFilePath() const;
  [[nodiscard]] std::string PageFilePath() const;
  bool AskEntry(const char* caption, std::string& text, std::string& entry);
  void AddCommand();
  void DeleteCommand();
  void MoveCommand(std::size_t from, std::size_t to);
  void EditCommand(std::size_t row);
  void UpdateCountText();
  void UpdateVerdictText();
  void SettleFrameChecks();
  void SaveListFile();

  FormHost& host_;
  std::function<std::string()> program_dir_;
  FrameChecker::Fetch fetch_;
  FrameChecks checks_;
  // Set when the list file exists but could not be read at start: it is moved
  // to a free backup name before the first save, so no entry is ever
  // overwritten unseen.
  bool backup_pending_ = false;
};

// The standard error report's text: a period appended when the message's
// last byte sorts after ".".
std::string ReportText(std::string message);

}  // namespace pirolan
