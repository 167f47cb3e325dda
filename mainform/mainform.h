#pragma once

// The main window's behaviour, written once for every toolkit: the controls
// the handlers touch and the handlers themselves. A front end shows the
// window from its layout data, implements FormHost and forwards events.

#include <array>
#include <exception>
#include <functional>
#include <string>

#include "pirolan/stringlist.h"

namespace pirolan {

inline constexpr const char* kApplicationTitle = "Pirolan 1.0";

// Texts are UTF-8 in both directions.
class FormHost {
 public:
  enum class Icon { None, Stop };

  virtual ~FormHost() = default;

  // The list box's rows changed: all of them, one inserted, one removed
  // (after which no row is selected).
  virtual void ListReset() = 0;
  virtual void ListInserted(std::size_t row) = 0;
  virtual void ListRemoved(std::size_t row) = 0;
  virtual void StatusPanelChanged(std::size_t panel) = 0;

  // The modal input dialog; value holds the edited text only when it returns true.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                          std::string& value) = 0;
  // A modal box with one OK button.
  virtual void MessageBox(const std::string& caption, const std::string& text, Icon icon) = 0;
  // Ends whatever mode holds the mouse capture.
  virtual void CancelMouseCapture() = 0;
};

struct TListBox {
  StringList Items;    // the page list: the only copy in memory
  int ItemIndex = -1;  // the selected row, -1 for none
};

struct TStatusBar {
  std::array<std::string, 2> Panels{"", "0 Webseite(n)"};
};

class TForm1 {
 public:
  // program_dir yields the directory the files live in, ending with its
  // separator. It is asked afresh for every command, so the files follow the
  // program's folder when it is renamed or moved while the program runs.
  TForm1(FormHost& host, std::function<std::string()> program_dir);

  TListBox ListBox1;
  TStatusBar StatusBar1;

  void FormCreate();
  void BitBtn1Click();     // add
  void Hinzufgen1Click();  // add, from the context menu
  void BitBtn2Click();     // delete
  void Lschen1Click();     // delete, from the context menu
  void BitBtn3Click();     // create

  // Runs an event handler as the event loop does: what it lets through goes
  // to the standard error report.
  void Dispatch(void (TForm1::*handler)());
  void ShowException(const std::exception& e);

  [[nodiscard]] std::string ListFilePath() const;
  [[nodiscard]] std::string PageFilePath() const;

 private:
  void AddCommand();
  void DeleteCommand();
  void UpdateCountText();
  void SaveListFile();

  FormHost& host_;
  std::function<std::string()> program_dir_;
  // Set when the list file exists but could not be read at start: it is moved
  // to a free backup name before the first save, so no entry is ever
  // overwritten unseen.
  bool backup_pending_ = false;
};

// The standard error report's text: a period appended when the message's
// last byte sorts after ".".
std::string ReportText(std::string message);

}  // namespace pirolan
