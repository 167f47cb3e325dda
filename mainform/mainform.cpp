#include "mainform.h"

#include "pirolan/browser.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/pagelist.h"
#include "pirolan/startpage.h"
#include "pirolan/text.h"

namespace pirolan {
namespace {

constexpr const char* kAddCaption = "Webseite hinzufügen";
constexpr const char* kAddPrompt =
    "Bitte geben Sie hier die URL der Webseite ein die später auf ihrer Startseite erscheinen "
    "soll";
constexpr const char* kSaved = "Ihre Startseite wurde gespeichert!";
constexpr const char* kCountSuffix = " Webseite(n)";

// The first of name.bak, name.bak2, ... that does not exist yet.
std::string FreeBackupName(const std::string& path) {
  std::string candidate = path + ".bak";
  for (int n = 2; FileExists(candidate); ++n) candidate = path + ".bak" + std::to_string(n);
  return candidate;
}

}  // namespace

std::string ReportText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

TForm1::TForm1(FormHost& host, std::string program_dir)
    : host_(host), program_dir_(std::move(program_dir)) {}

std::string TForm1::ListFilePath() const { return program_dir_ + kListFileName; }
std::string TForm1::PageFilePath() const { return program_dir_ + kPageFileName; }

void TForm1::Dispatch(void (TForm1::*handler)()) {
  try {
    (this->*handler)();
  } catch (const std::exception& e) {
    ShowException(e);
  }
}

void TForm1::ShowException(const std::exception& e) {
  host_.CancelMouseCapture();
  host_.MessageBox(kApplicationTitle, ReportText(MessageOf(e)), FormHost::Icon::Stop);
}

void TForm1::FormCreate() {
  const std::string path = ListFilePath();
  try {
    // A list cut short by a NUL shows what it has, and the whole file is kept
    // aside before the first save, without a word at start-up.
    if (!LoadList(path, ListBox1.Items)) backup_path_ = FreeBackupName(path);
  } catch (const std::exception& e) {
    if (!FileExists(path)) throw;
    // The file is there but unreadable: keep it out of harm's way and say so.
    backup_path_ = FreeBackupName(path);
    throw Error(Format(msg::kKeptAside, {MessageOf(e), AbsolutePath(backup_path_)}));
  }
  host_.ListReset();
  UpdateCountText();
}

void TForm1::UpdateCountText() {
  StatusBar1.Panels[1] = std::to_string(ListBox1.Items.Count()) + kCountSuffix;
  host_.StatusPanelChanged(1);
}

void TForm1::SaveListFile() {
  const std::string path = ListFilePath();
  if (!backup_path_.empty() && FileExists(path)) {
    if (FileExists(backup_path_)) backup_path_ = FreeBackupName(path);
    MoveAside(path, backup_path_);
  }
  backup_path_.clear();
  SaveList(path, ListBox1.Items);
}

void TForm1::AddCommand() {
  std::string text;
  if (!host_.InputQuery(kAddCaption, kAddPrompt, text) || text.empty()) return;
  // Refused before anything changes when the list file cannot hold a letter.
  const std::string entry = EntryFromUtf8(text);
  ListBox1.Items.Add(entry);
  host_.ListInserted(ListBox1.Items.Count() - 1);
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
  SaveListFile();
}

void TForm1::BitBtn1Click() { AddCommand(); }
void TForm1::Hinzufgen1Click() { AddCommand(); }
void TForm1::BitBtn2Click() { DeleteCommand(); }
void TForm1::Lschen1Click() { DeleteCommand(); }

void TForm1::BitBtn3Click() {
  if (ListBox1.Items.Empty()) return;
  const StartPageLines lines = BuildStartPage(ListBox1.Items);
  WriteStartPage(PageFilePath(), lines);
  SetBrowserStartPage(PageFilePath());
  host_.MessageBox(kApplicationTitle, kSaved, FormHost::Icon::None);
}

}  // namespace pirolan
