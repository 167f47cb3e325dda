#include "mainform.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <ostream>

#include "browser_sandbox.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "platform.h"
#include "testutil.h"

namespace pirolan {
namespace {

namespace fs = std::filesystem;

struct Box {
  std::string caption;
  std::string text;
  FormHost::Icon icon;
  bool operator==(const Box&) const = default;
};

// Records what the window would show and answers the input dialog from a script.
class FakeHost : public FormHost {
 public:
  void ListReset() override { ++resets; }
  void ListInserted(std::size_t row) override { inserted.push_back(row); }
  void ListRemoved(std::size_t row) override { removed.push_back(row); }
  void StatusPanelChanged(std::size_t panel) override { EXPECT_EQ(panel, 1u); }
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  std::string& value) override {
    EXPECT_EQ(caption, "Webseite hinzufügen");
    EXPECT_EQ(prompt,
              "Bitte geben Sie hier die URL der Webseite ein die später auf ihrer Startseite "
              "erscheinen soll");
    EXPECT_EQ(value, "");
    EXPECT_FALSE(answers.empty()) << "unexpected input dialog";
    if (answers.empty()) return false;
    const std::optional<std::string> answer = answers.front();
    answers.pop_front();
    if (!answer) return false;  // Abbrechen
    value = *answer;
    return true;
  }
  void MessageBox(const std::string& caption, const std::string& text, Icon icon) override {
    boxes.push_back({caption, text, icon});
  }
  void CancelMouseCapture() override { ++capture_cancels; }

  int resets = 0;
  std::vector<std::size_t> inserted;
  std::vector<std::size_t> removed;
  std::deque<std::optional<std::string>> answers;
  std::vector<Box> boxes;
  int capture_cancels = 0;
};

std::string Sep() { return std::string(1, test::kSep); }

class FormTest : public testing::Test {
 protected:
  std::string Dir() const { return dir_.path().string() + Sep(); }
  std::string ListFile() const { return Dir() + "webseiten.txt"; }
  std::string PageFile() const { return Dir() + "prl.htm"; }

  // A window created over a list file with these bytes (none: no file).
  void Open(const std::optional<std::string>& bytes) {
    if (bytes) test::WriteBytes(ListFile(), *bytes);
    form_.emplace(host_, Dir());
    form_->Dispatch(&TForm1::FormCreate);
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < form_->ListBox1.Items.Count(); ++i) {
      rows.emplace_back(form_->ListBox1.Items[i]);
    }
    return rows;
  }
  std::string Count() const { return form_->StatusBar1.Panels[1]; }
  void MakeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }

  test::TempDir dir_;
  test::BrowserSandbox browser_;
  FakeHost host_;
  std::optional<TForm1> form_;
};

TEST_F(FormTest, FirstStartWithoutListFileShowsOneErrorThenAnEmptyList) {
  Open(std::nullopt);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0],
            (Box{"Pirolan 1.0",
                 "Datei " + ListFile() + " kann nicht geöffnet werden. " + SystemErrorText(2) + ".",
                 FormHost::Icon::Stop}));
  EXPECT_EQ(host_.capture_cancels, 1);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Count(), "0 Webseite(n)");
  EXPECT_FALSE(fs::exists(ListFile()));
}

TEST_F(FormTest, LoadsEntriesInFileOrderAndCountsThem) {
  Open("http://b/\r\nhttp://a/\r\nhttp://b/\r\n");
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"http://b/", "http://a/", "http://b/"}));
  EXPECT_EQ(host_.resets, 1);
  EXPECT_EQ(Count(), "3 Webseite(n)");
}

using Handler = void (TForm1::*)();
struct Twin {
  const char* name;
  Handler add;
  Handler del;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Twin& twin, std::ostream* os) { *os << twin.name; }

class TwinTest : public FormTest, public testing::WithParamInterface<Twin> {};

INSTANTIATE_TEST_SUITE_P(
    ButtonAndMenu, TwinTest,
    testing::Values(Twin{"Button", &TForm1::BitBtn1Click, &TForm1::BitBtn2Click},
                    Twin{"Menu", &TForm1::Hinzufgen1Click, &TForm1::Lschen1Click}),
    [](const auto& p) { return std::string(p.param.name); });

struct AddCase {
  const char* name;
  std::optional<std::string> typed;  // nullopt: Abbrechen
  std::vector<std::string> rows;     // after adding to a list holding "http://a/"
};

TEST_P(TwinTest, AddCases) {
  const std::vector<AddCase> cases = {
      {"Ok", "http://neu/", {"http://a/", "http://neu/"}},
      {"Abbrechen", std::nullopt, {"http://a/"}},
      {"OkEmpty", "", {"http://a/"}},
      {"OneBlank", " ", {"http://a/", " "}},
      {"Duplicate", "http://a/", {"http://a/", "http://a/"}},
      {"Umlaut", "http://m\u00FCnchen.de/", {"http://a/", "http://m\xFCnchen.de/"}},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    host_ = FakeHost{};
    Open("http://a/\r\n");
    // Back-dated, so that any rewrite shows in the time stamp.
    const auto before = fs::last_write_time(ListFile()) - std::chrono::hours(1);
    fs::last_write_time(ListFile(), before);
    host_.answers.push_back(c.typed);
    form_->Dispatch(GetParam().add);
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(Count(), std::to_string(c.rows.size()) + " Webseite(n)");
    std::string bytes;
    for (const auto& r : c.rows) bytes += r + "\r\n";
    EXPECT_EQ(test::ReadBytes(ListFile()), bytes);
    if (c.rows.size() == 1) {
      EXPECT_EQ(fs::last_write_time(ListFile()), before) << "the list file was touched";
      EXPECT_TRUE(host_.inserted.empty());
    } else {
      EXPECT_EQ(host_.inserted, std::vector<std::size_t>{1});
    }
  }
}

TEST_P(TwinTest, AddRefusesLettersTheListCannotHold) {
  Open("http://a/\r\n");
  host_.answers.push_back("http://\u0141\u00F3d\u017A.pl/");
  form_->Dispatch(GetParam().add);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].icon, FormHost::Icon::Stop);
  EXPECT_NE(host_.boxes[0].text.find("kann in der Liste nicht gespeichert werden."),
            std::string::npos)
      << host_.boxes[0].text;
  EXPECT_EQ(Rows(), std::vector<std::string>{"http://a/"});
  EXPECT_EQ(test::ReadBytes(ListFile()), "http://a/\r\n");
}

TEST_P(TwinTest, AddToReadOnlyListShowsEntryThenCreateError) {
  Open("http://a/\r\n");
  MakeReadOnly(ListFile());
  host_.answers.push_back("http://b/");
  form_->Dispatch(GetParam().add);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"http://a/", "http://b/"}));
  EXPECT_EQ(Count(), "2 Webseite(n)");
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].text, "Datei \"" + ListFile() + "\" kann nicht erstellt werden. " +
                                     SystemErrorText(test::kAccessDenied) + ".");
  EXPECT_EQ(test::ReadBytes(ListFile()), "http://a/\r\n");
}

TEST_P(TwinTest, DeleteSelectedEntry) {
  Open("a\r\nb\r\nc\r\n");
  form_->ListBox1.ItemIndex = 1;
  form_->Dispatch(GetParam().del);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(form_->ListBox1.ItemIndex, -1);
  EXPECT_EQ(host_.removed, std::vector<std::size_t>{1});
  EXPECT_EQ(Count(), "2 Webseite(n)");
  EXPECT_EQ(test::ReadBytes(ListFile()), "a\r\nc\r\n");
}

TEST_P(TwinTest, DeleteWithNothingSelectedRewritesTheSameList) {
  Open("a\nb");
  form_->Dispatch(GetParam().del);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(host_.removed.empty());
  EXPECT_EQ(test::ReadBytes(ListFile()), "a\r\nb\r\n");  // written again, now with CR LF
}

TEST_P(TwinTest, DeleteLastEntryLeavesZeroBytes) {
  Open("only\r\n");
  form_->ListBox1.ItemIndex = 0;
  form_->Dispatch(GetParam().del);
  EXPECT_EQ(Count(), "0 Webseite(n)");
  EXPECT_EQ(test::ReadBytes(ListFile()), "");
  EXPECT_TRUE(fs::exists(ListFile()));
}

TEST_P(TwinTest, DeleteReportsAFailedSave) {
  Open("a\r\nb\r\n");
  MakeReadOnly(ListFile());
  form_->ListBox1.ItemIndex = 0;
  form_->Dispatch(GetParam().del);
  EXPECT_EQ(Rows(), std::vector<std::string>{"b"});
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].caption, "Pirolan 1.0");
  EXPECT_EQ(host_.boxes[0].icon, FormHost::Icon::Stop);
  EXPECT_EQ(
      host_.boxes[0].text.rfind("Datei \"" + ListFile() + "\" kann nicht erstellt werden.", 0), 0u);
  EXPECT_EQ(test::ReadBytes(ListFile()), "a\r\nb\r\n");
}

TEST_F(FormTest, UnreadableListFileIsKeptAsBackupBeforeTheFirstSave) {
  fs::create_directory(ListFile());  // there, but no file that can be read
  test::WriteBytes(ListFile() + Sep() + "inside", "x");
  Open(std::nullopt);
  ASSERT_EQ(host_.boxes.size(), 1u);
  const std::string backup = ListFile() + ".bak";
  EXPECT_NE(host_.boxes[0].text.find("als \"" + backup + "\" gesichert."), std::string::npos)
      << host_.boxes[0].text;
  host_.answers.push_back("http://neu/");
  form_->Dispatch(&TForm1::BitBtn1Click);
  EXPECT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(test::ReadBytes(backup + Sep() + "inside"), "x");
  EXPECT_EQ(test::ReadBytes(ListFile()), "http://neu/\r\n");
}

TEST_F(FormTest, BackupNeverReplacesAnEarlierBackup) {
  fs::create_directory(ListFile());
  test::WriteBytes(ListFile() + ".bak", "earlier");
  Open(std::nullopt);
  form_->Dispatch(&TForm1::BitBtn2Click);
  EXPECT_EQ(test::ReadBytes(ListFile() + ".bak"), "earlier");
  EXPECT_TRUE(fs::is_directory(ListFile() + ".bak2"));
  EXPECT_EQ(test::ReadBytes(ListFile()), "");
}

// Every load failure keeps the file, not only a failed open: here the file
// does not fit in memory, and the reason is given in German.
TEST_F(FormTest, ListFileTooLargeForMemoryIsKeptBeforeTheFirstSave) {
  if (!test::kTerabyteBufferFails) GTEST_SKIP() << "this system grants a 1 TiB buffer";
  const std::uintmax_t size = std::uintmax_t{1} << 40;
  test::WriteSparse(ListFile(), "http://a/\r\n", size);
  Open(std::nullopt);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].text,
            "Datei " + ListFile() +
                " kann nicht geöffnet werden. Zu wenig Arbeitsspeicher.\nVor dem nächsten "
                "Speichern wird die vorhandene Datei als \"" +
                ListFile() + ".bak\" gesichert.");
  EXPECT_TRUE(Rows().empty());
  host_.answers.push_back("http://neu/");
  form_->Dispatch(&TForm1::BitBtn1Click);
  EXPECT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(fs::file_size(ListFile() + ".bak"), size);
  EXPECT_EQ(test::ReadBytes(ListFile()), "http://neu/\r\n");
}

struct PartCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;
  const char* backup;           // where the file's bytes are kept, nullptr: nowhere
  bool earlier_backup = false;  // a .bak from before is there at the start
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }

class PartialLoadTest : public FormTest, public testing::WithParamInterface<PartCase> {};

// A NUL cuts the list, as in a UTF-16 file: the window shows what it read,
// says nothing, and the first save keeps the whole file aside first.
TEST_P(PartialLoadTest, FileIsKeptWholeBeforeTheFirstSave) {
  const PartCase& c = GetParam();
  if (c.earlier_backup) test::WriteBytes(ListFile() + ".bak", "earlier");
  Open(c.bytes);
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_EQ(Rows(), c.rows);
  for (const char* typed : {"http://neu/", "http://zwei/"}) {
    host_.answers.push_back(typed);
    form_->Dispatch(&TForm1::BitBtn1Click);
  }
  EXPECT_TRUE(host_.boxes.empty());
  std::string bytes;
  for (const auto& r : c.rows) bytes += r + "\r\n";
  EXPECT_EQ(test::ReadBytes(ListFile()), bytes + "http://neu/\r\nhttp://zwei/\r\n");
  std::size_t files = 1;
  if (c.backup != nullptr) {
    EXPECT_EQ(test::ReadBytes(ListFile() + c.backup), c.bytes);
    ++files;
  }
  if (c.earlier_backup) {
    EXPECT_EQ(test::ReadBytes(ListFile() + ".bak"), "earlier");
    ++files;
  }
  // One backup at the most, made before the first save only.
  EXPECT_EQ(test::EntriesIn(dir_.path()), files);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, PartialLoadTest,
    testing::Values(
        PartCase{"Utf16", "\xFF\xFEh\0t\0t\0p\0:\0/\0/\0a\0/\0\r\0\n\0"s, {"\xFF\xFEh"}, ".bak"},
        PartCase{"NulInside", "a\r\n\0b\r\n"s, {"a"}, ".bak"},
        PartCase{"EarlierBackupStays", "a\r\n\0b\r\n"s, {"a"}, ".bak2", true},
        PartCase{"WholeFileNeedsNone", "a\r\nb", {"a", "b"}, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FormTest, CreateWithEmptyListDoesNothing) {
  Open("");
  form_->Dispatch(&TForm1::BitBtn3Click);
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_FALSE(fs::exists(PageFile()));
  EXPECT_EQ(browser_.StartPage(), "");
}

TEST_F(FormTest, CreateWritesPageSetsStartPageAndConfirmsEachTime) {
  Open("http://a/\r\nhttp://b/\r\n");
  for (int round = 1; round <= 2; ++round) {
    form_->Dispatch(&TForm1::BitBtn3Click);
    const std::string page = test::ReadBytes(PageFile());
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 5);
    EXPECT_EQ(browser_.StartPage(), PageFile());
    ASSERT_EQ(host_.boxes.size(), static_cast<std::size_t>(round));
    EXPECT_EQ(host_.boxes.back(),
              (Box{"Pirolan 1.0", "Ihre Startseite wurde gespeichert!", FormHost::Icon::None}));
  }
  EXPECT_EQ(test::ReadBytes(ListFile()), "http://a/\r\nhttp://b/\r\n");
}

class NoBrowserTest : public testing::Test {
 protected:
  test::TempDir dir_;
  test::BrowserSandbox browser_{false};
  FakeHost host_;
};

TEST_F(NoBrowserTest, CreateWithoutBrowserSettingWritesPageAndReportsIt) {
  const std::string d = dir_.path().string() + Sep();
  test::WriteBytes(d + "webseiten.txt", "http://a/\r\n");
  TForm1 form(host_, d);
  form.Dispatch(&TForm1::FormCreate);
  form.Dispatch(&TForm1::BitBtn3Click);
  EXPECT_TRUE(fs::exists(d + "prl.htm"));
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0], (Box{"Pirolan 1.0", "Fehler beim Setzen der Daten für 'Start Page'",
                                 FormHost::Icon::Stop}));
}

TEST(ReportTextTest, AppendsAPeriodOnlyAfterCharactersSortingAfterIt) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Stream-Schreibfehler", "Stream-Schreibfehler."},
      {"Ende.", "Ende."},
      {"Daten für 'Start Page'", "Daten für 'Start Page'"},
      {"Achtung!", "Achtung!"},
      {"(x)", "(x)"},
      {"blank ", "blank "},
      {"", ""},
      {"Zahl 0", "Zahl 0."},
      {"grün", "grün."},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ReportText(in), out) << in;
}

}  // namespace
}  // namespace pirolan
