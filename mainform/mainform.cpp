#include "mainform.h"

#include <algorithm>
#include <chrono>

#include "create_text.h"
#include "pirolan/browser.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/pagelist.h"
#include "pirolan/progdir.h"
#include "pirolan/startpage.h"
#include "pirolan/text.h"

namespace pirolan {
namespace {

constexpr const char* kAddCaption = "Webseite hinzufügen";
constexpr const char* kEditCaption = "Webseite bearbeiten";
constexpr const char* kAddPrompt =
    "Bitte geben Sie hier die URL der Webseite ein die später auf ihrer Startseite erscheinen "
    "soll";
constexpr const char* kCountSuffix = " Webseite(n)";
// How long "Erstellen" waits at most for sites still being asked.
constexpr std::chrono::milliseconds kSettleMost{3000};

// The first of name.bak, name.bak2, ... that does not exist yet.
std::string FreeBackupName(const std::string& path) {
  std::string candidate = path + ".bak";
  for (int n = 2; FileExists(candidate); ++n) candidate = path + ".bak" + std::to_string(n);
  return candidate;
}

// The length of a text in the input field's units: UTF-16 code units.
std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // inside a character
    units += byte >= 0xF0 ? 2 : 1;        // beyond the BMP: a surrogate pair
  }
  return units;
}

}  // namespace

std::string CountText(std::size_t entries) { return std::to_string(entries) + kCountSuffix; }

std::string ReportText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

TForm1::TForm1(FormHost& host, std::function<std::string()> program_dir, FrameChecker::Fetch fetch)
    : host_(host),
      program_dir_(std::move(program_dir)),
      fetch_(std::move(fetch)),
      checks_(ListBox1.Items, [this] { return program_dir_(); }) {}

std::string TForm1::ListFilePath() const { return program_dir_() + kListFileName; }
std::string TForm1::PageFilePath() const { return program_dir_() + kPageFileName; }

void TForm1::ShowException(const std::exception& e) {
  host_.CancelMouseCapture();
  host_.MessageBox(kApplicationTitle, ReportText(MessageOf(e)), FormHost::Icon::Stop);
}

void TForm1::FormCreate() {
  checks_.Start(std::move(fetch_), [this] { host_.WakeUp(); });
  const std::string path = ListFilePath();
  try {
    // A list cut short by a NUL shows what it has, and the whole file is kept
    // aside before the first save, without a word at start-up.
    if (!LoadList(path, ListBox1.Items)) backup_pending_ = true;
  } catch (const std::exception& e) {
    if (!FileExists(path)) throw;
    // The file is there but unreadable: keep it out of harm's way and say so.
    backup_pending_ = true;
    throw Error(Format(msg::kKeptAside, {MessageOf(e), AbsolutePath(FreeBackupName(path))}));
  }
  host_.ListReset();
  UpdateCountText();
  checks_.Restart();
}

void TForm1::UpdateCountText() {
  StatusBar1.Panels[1] = CountText(ListBox1.Items.Count());
  host_.StatusPanelChanged(1);
}

void TForm1::UpdateVerdictText() {
  const int row = ListBox1.ItemIndex;
  std::string text;
  if (row >= 0 && static_cast<std::size_t>(row) < ListBox1.Items.Count()) {
    text = checks_.Words(static_cast<std::size_t>(row));
  }
  if (text == StatusBar1.Panels[0]) return;
  StatusBar1.Panels[0] = std::move(text);
  host_.StatusPanelChanged(0);
}

void TForm1::SaveListFile() {
  const std::string path = ListFilePath();
  // Named now, beside the file as it is now, and never over an earlier backup.
  if (backup_pending_ && FileExists(path)) MoveAside(path, FreeBackupName(path));
  backup_pending_ = false;
  CreateFolderFor(path);
  SaveList(path, ListBox1.Items);
}

// Asks for an entry until the list can hold what was typed: a refused text
// goes back into the dialog after the error box, so nothing typed is lost.
// The field takes the add dialog's limit, or a longer entry's whole length. False
// when the dialog is cancelled or left empty.
bool TForm1::AskEntry(const char* caption, std::string& text, std::string& entry) {
  const std::size_t limit = std::max(FormHost::kInputMaxLength, Utf16Length(text));
  while (host_.InputQuery(caption, kAddPrompt, text, limit)) {
    if (text.empty()) return false;
    try {
      entry = EntryFromUtf8(text);
      return true;
    } catch (const Error& e) {
      ShowException(e);
    }
  }
  return false;
}

void TForm1::AddCommand() {
  std::string text;
  std::string entry;
  if (!AskEntry(kAddCaption, text, entry)) return;
  ListBox1.Items.Add(entry);
  host_.ListInserted(ListBox1.Items.Count() - 1);
  checks_.Check(ListBox1.Items.Count() - 1);
  UpdateCountText();
  SaveListFile();
}

// A failed save is reported like the add command's, so the user never
// believes an entry is gone from the file while it is still there.
void TForm1::DeleteCommand() {
  const int index = ListBox1.ItemIndex;
  if (index >= 0 && static_cast<std::size_t>(index) < ListBox1.Items.Count()) {
    ListBox1.Items.Delete(static_cast<std::size_t>(index));
    ListBox1.ItemIndex = -1;
    host_.ListRemoved(static_cast<std::size_t>(index));
  }
  UpdateCountText();
  UpdateVerdictText();
  SaveListFile();
}

// Moves and edits leave the count as it is; the list is saved as after an add.
void TForm1::MoveCommand(std::size_t from, std::size_t to) {
  const std::size_t count = ListBox1.Items.Count();
  if (from >= count || to >= count || from == to) return;
  ListBox1.Items.Move(from, to);
  ListBox1.ItemIndex = static_cast<int>(to);
  host_.ListMoved(from, to);
  UpdateVerdictText();
  SaveListFile();
}

// The field holds the whole entry, however long, so that what is saved is
// what the user saw.
void TForm1::EditCommand(std::size_t row) {
  if (row >= ListBox1.Items.Count()) return;
  std::string text = EntryToUtf8(ListBox1.Items[row]);
  std::string entry;
  if (!AskEntry(kEditCaption, text, entry) || entry == ListBox1.Items[row]) return;
  ListBox1.Items.Replace(row, entry);
  host_.ListChanged(row);
  checks_.Check(row);
  UpdateVerdictText();
  SaveListFile();
}

void TForm1::BitBtn1Click() { AddCommand(); }
void TForm1::Hinzufgen1Click() { AddCommand(); }
void TForm1::BitBtn2Click() { DeleteCommand(); }
void TForm1::Lschen1Click() { DeleteCommand(); }

void TForm1::ListBox1DblClick(int row) {
  if (row >= 0) EditCommand(static_cast<std::size_t>(row));
}

void TForm1::ListBox1DragDrop(std::size_t from, std::size_t to) { MoveCommand(from, to); }

void TForm1::ListBox1KeyDown(ListKey& key, Modifiers modifiers) {
  const bool alt = modifiers == Modifiers::Alt;
  const bool plain = modifiers == Modifiers::None;
  const int selected = ListBox1.ItemIndex;
  const auto row = static_cast<std::size_t>(selected);
  const ListKey pressed = key;
  key = ListKey::None;
  if (alt && pressed == ListKey::Up) {
    if (selected > 0) MoveCommand(row, row - 1);
  } else if (alt && pressed == ListKey::Down) {
    if (selected >= 0) MoveCommand(row, row + 1);
  } else if (plain && pressed == ListKey::F2) {
    if (selected >= 0) EditCommand(row);
  } else if (plain && pressed == ListKey::Delete) {
    // A stray press with no row selected writes nothing; the button still does.
    if (selected >= 0) DeleteCommand();
  } else {
    key = pressed;  // not ours: the list handles it as usual
  }
}

void TForm1::ListBox1Click() { UpdateVerdictText(); }

void TForm1::FrameChecksArrived() {
  if (!checks_.Arrived()) return;
  host_.MarksChanged();
  UpdateVerdictText();
}

bool TForm1::ListBox1Marked(std::size_t row) { return checks_.Marked(row); }

std::string TForm1::ListBox1MarkText(std::size_t row) {
  return checks_.Marked(row) ? checks_.Words(row) : std::string();
}

// The page links the sites that refuse frames: "Erstellen" waits a moment
// for those still being asked.
void TForm1::SettleFrameChecks() {
  if (!checks_.Busy()) return;
  host_.BusyCursor(true);
  checks_.Settle(kSettleMost);
  host_.BusyCursor(false);
  host_.MarksChanged();
  UpdateVerdictText();
}

void TForm1::BitBtn3Click() {
  if (ListBox1.Items.Empty()) return;
  SettleFrameChecks();
  const StartPageLines lines = BuildStartPage(ListBox1.Items, checks_.ForPage());
  CreateFolderFor(PageFilePath());
  WriteStartPage(PageFilePath(), lines);
  const browser::Outcome outcome = SetBrowserStartPage(PageFilePath());
  // Where the user sets a browser by hand, the page's address is pasted there.
  const bool on_clipboard = NeedsAddress(outcome) && host_.SetClipboardText(outcome.url());
  const CreateMessage message = CreateText(outcome, on_clipboard);
  if (message.failed) throw Error(message.text);
  host_.MessageBox(kApplicationTitle, message.text, FormHost::Icon::None);
}

}  // namespace pirolan
