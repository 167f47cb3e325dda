#include "mainform.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>

#include "browser_sandbox.h"
#include "one_line.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/text.h"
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

constexpr const char* kAddCaption = "Webseite hinzufügen";
constexpr const char* kEditCaption = "Webseite bearbeiten";

// An input dialog as it opened: its caption, the field's text and its
// limit (0: not checked).
struct Query {
  std::string caption;
  std::string value;
  std::size_t limit = 0;
  bool operator==(const Query& other) const {
    return caption == other.caption && value == other.value &&
           (limit == 0 || other.limit == 0 || limit == other.limit);
  }
};

void PrintTo(const Box& box, std::ostream* os) {
  *os << (box.icon == FormHost::Icon::Stop ? "stop " : "") << testing::PrintToString(box.text);
}

// Records what the window would show and answers the input dialog from a script.
class FakeHost : public FormHost {
 public:
  void ListReset() override { ++resets; }
  void ListInserted(std::size_t row) override { inserted.push_back(row); }
  void ListRemoved(std::size_t row) override { removed.push_back(row); }
  void ListMoved(std::size_t from, std::size_t to) override { moved.emplace_back(from, to); }
  void ListChanged(std::size_t row) override { changed.push_back(row); }
  void StatusPanelChanged(std::size_t panel) override {
    EXPECT_EQ(panel, 1u);
    ++panel_updates;
  }
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                  std::size_t max_length) override {
    EXPECT_EQ(prompt,
              "Bitte geben Sie hier die URL der Webseite ein die später auf ihrer Startseite "
              "erscheinen soll");
    if (caption != kEditCaption) {
      EXPECT_EQ(caption, kAddCaption);
    }
    queries.push_back({caption, value, max_length});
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
  bool SetClipboardText(const std::string& text) override {
    clipboard.push_back(text);
    return true;
  }

  int resets = 0;
  std::vector<std::size_t> inserted;
  std::vector<std::size_t> removed;
  std::vector<std::pair<std::size_t, std::size_t>> moved;
  std::vector<std::size_t> changed;
  int panel_updates = 0;
  std::vector<Query> queries;
  std::deque<std::optional<std::string>> answers;
  std::vector<Box> boxes;
  int capture_cancels = 0;
  std::vector<std::string> clipboard;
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
    program_dir_ = Dir();
    form_.emplace(host_, [this] { return program_dir_; });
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
  // Back-dates the list file, so that any rewrite shows in its time stamp.
  fs::file_time_type BackDate() const {
    const auto before = fs::last_write_time(ListFile()) - std::chrono::hours(1);
    fs::last_write_time(ListFile(), before);
    return before;
  }
  void MakeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }

  test::TempDir dir_;
  test::BrowserSandbox browser_;
  FakeHost host_;
  std::string program_dir_;  // what the window is told its directory is, at each command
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
    EXPECT_EQ(host_.queries, (std::vector<Query>{{kAddCaption, "", 255}}));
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
  host_.answers = {"http://\u0141\u00F3d\u017A.pl/", std::nullopt};
  form_->Dispatch(GetParam().add);
  // The dialog comes back with the text, and is cancelled.
  EXPECT_EQ(host_.queries, (std::vector<Query>{{kAddCaption, ""},
                                               {kAddCaption, "http://\u0141\u00F3d\u017A.pl/"}}));
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].icon, FormHost::Icon::Stop);
  EXPECT_NE(host_.boxes[0].text.find("kann in der Liste nicht gespeichert werden."),
            std::string::npos)
      << host_.boxes[0].text;
  EXPECT_EQ(Rows(), std::vector<std::string>{"http://a/"});
  EXPECT_EQ(test::ReadBytes(ListFile()), "http://a/\r\n");
}

// Such a text would come back from the file as two entries, or cut the list
// at the NUL, so it is refused before anything changes.
TEST_P(TwinTest, AddRefusesLineBreaksAndNul) {
  using namespace std::string_literals;
  for (const std::string& typed :
       {"http://a.example/\nhttp://b.example/"s, "http://a.example/\r\nhttp://b.example/"s,
        "http://a.example/\rhttp://b.example/"s, "http://a.example/\0http://b.example/"s, "\n"s}) {
    SCOPED_TRACE(testing::PrintToString(typed));
    host_ = FakeHost{};
    Open("http://a/\r\n");
    const auto before = fs::last_write_time(ListFile()) - std::chrono::hours(1);
    fs::last_write_time(ListFile(), before);
    host_.answers.push_back(typed);
    form_->Dispatch(GetParam().add);
    const Box refused{"Pirolan 1.0",
                      "Ein Eintrag darf keinen Zeilenumbruch (CR, LF) und kein NUL-Zeichen "
                      "enthalten.",
                      FormHost::Icon::Stop};
    EXPECT_EQ(host_.boxes, std::vector<Box>{refused});
    EXPECT_EQ(Rows(), std::vector<std::string>{"http://a/"});
    EXPECT_EQ(Count(), "1 Webseite(n)");
    EXPECT_TRUE(host_.inserted.empty());
    EXPECT_EQ(test::ReadBytes(ListFile()), "http://a/\r\n");
    EXPECT_EQ(fs::last_write_time(ListFile()), before) << "the list file was touched";
  }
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

// The list file's bytes for these rows.
std::string FileOf(const std::vector<std::string>& rows) {
  std::string bytes;
  for (const auto& r : rows) bytes += r + "\r\n";
  return bytes;
}

// A key pressed on the list, as a front end passes it; true when the list used it.
bool Press(TForm1& form, ListKey key, Modifiers modifiers = Modifiers::None) {
  form.Dispatch(&TForm1::ListBox1KeyDown, key, modifiers);
  return key == ListKey::None;
}

using Action = std::function<void(TForm1&)>;

Action Drag(std::size_t from, std::size_t to) {
  return [=](TForm1& form) { form.Dispatch(&TForm1::ListBox1DragDrop, from, to); };
}
Action Alt(ListKey key) {
  return [=](TForm1& form) { EXPECT_TRUE(Press(form, key, Modifiers::Alt)); };
}

struct MoveCase {
  const char* name;
  int selected;  // before
  Action act;
  std::vector<std::string> rows;  // after, from a b c d
  int selected_after;
  std::vector<std::pair<std::size_t, std::size_t>> moved;
};

TEST_F(FormTest, MovesKeepTheEntrySelectedAndSaveTheNewOrder) {
  const std::vector<std::string> unmoved = {"a", "b", "c", "d"};
  const std::vector<MoveCase> cases = {
      {"DragFirstToLast", 0, Drag(0, 3), {"b", "c", "d", "a"}, 3, {{0, 3}}},
      {"DragLastToFirst", 3, Drag(3, 0), {"d", "a", "b", "c"}, 0, {{3, 0}}},
      {"DragUnselectedRow", -1, Drag(2, 1), {"a", "c", "b", "d"}, 1, {{2, 1}}},
      {"DragOntoItself", 1, Drag(1, 1), unmoved, 1, {}},
      {"DragBeyondTheRows", 1, Drag(1, 4), unmoved, 1, {}},
      {"AltDown", 1, Alt(ListKey::Down), {"a", "c", "b", "d"}, 2, {{1, 2}}},
      {"AltUp", 2, Alt(ListKey::Up), {"a", "c", "b", "d"}, 1, {{2, 1}}},
      {"AltUpOnFirstRow", 0, Alt(ListKey::Up), unmoved, 0, {}},
      {"AltDownOnLastRow", 3, Alt(ListKey::Down), unmoved, 3, {}},
      {"AltDownWithoutSelection", -1, Alt(ListKey::Down), unmoved, -1, {}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    host_ = FakeHost{};
    Open("a\r\nb\r\nc\r\nd\r\n");
    const auto before = BackDate();
    form_->ListBox1.ItemIndex = c.selected;
    c.act(*form_);
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(form_->ListBox1.ItemIndex, c.selected_after);
    EXPECT_EQ(host_.moved, c.moved);
    EXPECT_EQ(host_.panel_updates, 1) << "the count text was written again";
    EXPECT_EQ(Count(), "4 Webseite(n)");
    EXPECT_EQ(test::ReadBytes(ListFile()), FileOf(c.rows));
    EXPECT_EQ(fs::last_write_time(ListFile()) != before, !c.moved.empty())
        << "the list is saved exactly when it moved";
  }
}

TEST_F(FormTest, OtherKeysAndModifiersAreLeftToTheList) {
  Open("a\r\nb\r\nc\r\n");
  const auto before = BackDate();
  form_->ListBox1.ItemIndex = 1;
  const std::vector<std::pair<ListKey, Modifiers>> keys = {
      {ListKey::Up, Modifiers::None},    {ListKey::Down, Modifiers::None},
      {ListKey::Up, Modifiers::Other},   {ListKey::Down, Modifiers::Other},
      {ListKey::F2, Modifiers::Alt},     {ListKey::F2, Modifiers::Other},
      {ListKey::Delete, Modifiers::Alt}, {ListKey::Delete, Modifiers::Other},
  };
  for (const auto& [key, modifiers] : keys) {
    EXPECT_FALSE(Press(*form_, key, modifiers))
        << static_cast<int>(key) << " with " << static_cast<int>(modifiers);
  }
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(form_->ListBox1.ItemIndex, 1);
  EXPECT_TRUE(host_.queries.empty());
  EXPECT_TRUE(host_.moved.empty());
  EXPECT_TRUE(host_.removed.empty());
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_EQ(fs::last_write_time(ListFile()), before);
}

// What a delete leaves behind, to hold the key's result against the button's.
struct Outcome {
  std::vector<std::string> rows;
  int selected;
  std::string count;
  std::vector<std::size_t> removed;
  std::vector<Box> boxes;
  std::string bytes;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << testing::PrintToString(o.rows) << ", row " << o.selected << ", " << o.count << ", "
      << o.boxes.size() << " box(es), file " << testing::PrintToString(o.bytes);
}

TEST_F(FormTest, DeleteKeyRunsTheDeleteCommandAsTheButtonDoes) {
  struct Scene {
    const char* name;
    int selected;
    bool read_only;
  };
  for (const Scene& scene : {Scene{"Selected", 1, false}, Scene{"ReadOnlyFile", 0, true}}) {
    SCOPED_TRACE(scene.name);
    std::vector<Outcome> outcomes;
    for (const bool key : {false, true}) {
      host_ = FakeHost{};
      if (fs::exists(ListFile())) {
        fs::permissions(ListFile(), fs::perms::owner_write, fs::perm_options::add);
      }
      Open("a\nb\nc\n");
      form_->ListBox1.ItemIndex = scene.selected;
      if (scene.read_only) MakeReadOnly(ListFile());
      if (key) {
        EXPECT_TRUE(Press(*form_, ListKey::Delete));
      } else {
        form_->Dispatch(&TForm1::BitBtn2Click);
      }
      outcomes.push_back({Rows(), form_->ListBox1.ItemIndex, Count(), host_.removed, host_.boxes,
                          test::ReadBytes(ListFile())});
    }
    EXPECT_EQ(outcomes[1], outcomes[0]);
    EXPECT_EQ(outcomes[1].boxes.size(), scene.read_only ? 1u : 0u);
  }
}

// With no row selected the key is a stray press: the file is not written
// (the button still writes it), so it keeps its line ends, a read-only file
// brings no error box, and a list cut short is not yet kept aside.
TEST_F(FormTest, DeleteKeyWithNothingSelectedDoesNothing) {
  using namespace std::string_literals;
  struct Scene {
    const char* name;
    std::string bytes;
    bool read_only;
  };
  for (const Scene& scene :
       {Scene{"LfLineEnds", "a\nb", false}, Scene{"ReadOnlyFile", "a\r\nb\r\n", true},
        Scene{"CutShortByANul", "a\r\n\0b\r\n"s, false}}) {
    SCOPED_TRACE(scene.name);
    host_ = FakeHost{};
    if (fs::exists(ListFile())) {
      fs::permissions(ListFile(), fs::perms::owner_write, fs::perm_options::add);
    }
    Open(scene.bytes);
    const auto before = BackDate();
    if (scene.read_only) MakeReadOnly(ListFile());
    const int updates = host_.panel_updates;
    EXPECT_TRUE(Press(*form_, ListKey::Delete)) << "the key goes no further";
    EXPECT_EQ(form_->ListBox1.ItemIndex, -1);
    EXPECT_TRUE(host_.removed.empty());
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_EQ(host_.panel_updates, updates);
    EXPECT_EQ(test::ReadBytes(ListFile()), scene.bytes);
    EXPECT_EQ(fs::last_write_time(ListFile()), before);
    EXPECT_FALSE(fs::exists(ListFile() + ".bak"));
  }
}

// Double-click and F2 open the same edit dialog for the selected row.
struct EditTrigger {
  const char* name;
  std::function<void(TForm1&, int row)> open;
};

void PrintTo(const EditTrigger& trigger, std::ostream* os) { *os << trigger.name; }

class EditTest : public FormTest, public testing::WithParamInterface<EditTrigger> {
 protected:
  void Edit(int row) {
    form_->ListBox1.ItemIndex = row;
    GetParam().open(*form_, row);
  }
};

INSTANTIATE_TEST_SUITE_P(DoubleClickAndF2, EditTest,
                         testing::Values(EditTrigger{"DoubleClick",
                                                     [](TForm1& form, int row) {
                                                       form.Dispatch(&TForm1::ListBox1DblClick,
                                                                     row);
                                                     }},
                                         EditTrigger{"F2",
                                                     [](TForm1& form, int /*row*/) {
                                                       EXPECT_TRUE(Press(form, ListKey::F2));
                                                     }}),
                         [](const auto& p) { return std::string(p.param.name); });

struct EditCase {
  const char* name;
  std::optional<std::string> typed;  // nullopt: Abbrechen
  std::string entry;                 // the edited row afterwards
};

TEST_P(EditTest, EditCases) {
  const std::string old = "http://m\xFCnchen.de/";
  const std::vector<EditCase> cases = {
      {"Ok", "http://neu/", "http://neu/"},
      {"Abbrechen", std::nullopt, old},
      {"OkUnchanged", "http://münchen.de/", old},
      {"OkEmpty", "", old},
      {"OneBlank", " ", " "},
      {"Duplicate", "http://a/", "http://a/"},
      {"Umlaut", "http://köln.de/", "http://k\xF6ln.de/"},
      {"Longer", "http://münchen.de/innenstadt/", "http://m\xFCnchen.de/innenstadt/"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    host_ = FakeHost{};
    Open("http://a/\r\n" + old + "\r\nhttp://c/\r\n");
    const auto before = BackDate();
    host_.answers.push_back(c.typed);
    Edit(1);
    EXPECT_EQ(host_.queries, (std::vector<Query>{{kEditCaption, "http://münchen.de/", 255}}));
    const std::vector<std::string> rows = {"http://a/", c.entry, "http://c/"};
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(form_->ListBox1.ItemIndex, 1);
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_EQ(host_.panel_updates, 1) << "the count text was written again";
    EXPECT_EQ(Count(), "3 Webseite(n)");
    EXPECT_EQ(test::ReadBytes(ListFile()), FileOf(rows));
    const bool edited = c.entry != old;
    EXPECT_EQ(host_.changed, edited ? std::vector<std::size_t>{1} : std::vector<std::size_t>{});
    EXPECT_EQ(fs::last_write_time(ListFile()) != before, edited)
        << "the list is saved exactly when an entry changed";
  }
}

// The field holds the whole entry, however long: 255 characters are what the
// add dialog takes, and an edit may keep a longer entry's length. What the
// user did not change is saved as it was.
TEST_P(EditTest, EditShowsTheWholeEntryAndKeepsWhatTheUserDidNotChange) {
  // "h", the middle, "ENDE" (appended: GCC 12 warns wrongly of "literal" + string).
  const auto entry_of = [](const std::string& middle) {
    std::string entry = "h";
    entry += middle;
    entry += "ENDE";
    return entry;
  };
  const std::vector<std::string> entries = {
      entry_of(std::string(250, 'x')),
      entry_of(std::string(251, 'x')),
      entry_of(std::string(995, 'x')),
      // 300 characters, two of them two bytes long in UTF-8.
      entry_of(std::string(253, 'a') + "\xE9\xE9" + std::string(40, 'b')),
  };
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry.size());
    host_ = FakeHost{};
    Open(entry + "\r\n");
    const auto before = BackDate();
    const std::string shown = EntryToUtf8(entry);
    host_.answers.push_back(shown);  // OK without a change: not saved
    Edit(0);
    ASSERT_EQ(host_.queries.size(), 1u);
    EXPECT_EQ(host_.queries[0].value, shown);
    // 255, or as long as the entry is (in characters, not bytes).
    const std::size_t characters = entry.size();
    EXPECT_EQ(host_.queries[0].limit, std::max<std::size_t>(255, characters));
    EXPECT_EQ(Rows(), std::vector<std::string>{entry});
    EXPECT_EQ(fs::last_write_time(ListFile()), before);

    std::string typed = shown;
    typed[0] = 'H';  // the first letter changed
    host_.answers.push_back(typed);
    Edit(0);
    std::string edited = entry;
    edited[0] = 'H';
    EXPECT_EQ(Rows(), std::vector<std::string>{edited});
    EXPECT_EQ(test::ReadBytes(ListFile()), edited + "\r\n");
    EXPECT_TRUE(host_.boxes.empty());
  }
}

TEST_P(EditTest, NoRowNoDialog) {
  Open("a\r\n");
  Edit(-1);
  EXPECT_TRUE(host_.queries.empty());
  EXPECT_EQ(Rows(), std::vector<std::string>{"a"});
}

struct RefusalCase {
  const char* name;
  std::string typed;
  std::string message;  // what the error box says, or a part of it
  bool asks_again;      // the dialog comes back with the text, here to be cancelled
};

TEST_F(FormTest, AddAndEditRefuseTextTheListFileCannotHoldOrWouldSplit) {
  const std::string breaks =
      "Ein Eintrag darf keinen Zeilenumbruch (CR, LF) und kein NUL-Zeichen enthalten.";
  const std::vector<RefusalCase> cases = {
      {"Lf", "http://x/\nhttp://y/", breaks, false},
      {"Cr", "http://x/\r", breaks, false},
      {"CrLf", "http://x/\r\nhttp://y/", breaks, false},
      {"Nul", std::string("http://x/\0y", 11), breaks, false},
      {"NoWindows1252Form", "http://Łódź.pl/", "kann in der Liste nicht gespeichert werden.", true},
  };
  const std::vector<std::pair<const char*, Action>> commands = {
      {"Add", [](TForm1& form) { form.Dispatch(&TForm1::BitBtn1Click); }},
      {"Edit", [](TForm1& form) { form.Dispatch(&TForm1::ListBox1DblClick, 0); }},
  };
  for (const auto& [command_name, command] : commands) {
    for (const RefusalCase& c : cases) {
      SCOPED_TRACE(std::string(command_name) + " " + c.name);
      host_ = FakeHost{};
      Open("http://a/\r\n");
      const auto before = BackDate();
      host_.answers.push_back(c.typed);
      if (c.asks_again) host_.answers.push_back(std::nullopt);
      command(*form_);
      ASSERT_EQ(host_.queries.size(), c.asks_again ? 2u : 1u);
      if (c.asks_again) {
        EXPECT_EQ(host_.queries[1].value, c.typed);
      }
      ASSERT_EQ(host_.boxes.size(), 1u);
      EXPECT_EQ(host_.boxes[0].icon, FormHost::Icon::Stop);
      EXPECT_NE(host_.boxes[0].text.find(c.message), std::string::npos) << host_.boxes[0].text;
      EXPECT_EQ(Rows(), std::vector<std::string>{"http://a/"});
      EXPECT_TRUE(host_.inserted.empty());
      EXPECT_TRUE(host_.changed.empty());
      EXPECT_EQ(fs::last_write_time(ListFile()), before);
    }
  }
}

// After the error box the dialog comes back holding the text as typed, so
// the user can mend it instead of typing it all again.
TEST_F(FormTest, RefusedTextComesBackToBeMended) {
  struct Way {
    const char* name;
    Action open;
    const char* caption;
    std::vector<std::string> rows;  // after the mended text is taken
  };
  const std::vector<Way> ways = {
      {"Add",
       [](TForm1& form) { form.Dispatch(&TForm1::BitBtn1Click); },
       kAddCaption,
       {"http://a/", "http://lodz.pl/"}},
      {"Edit",
       [](TForm1& form) { form.Dispatch(&TForm1::ListBox1DblClick, 0); },
       kEditCaption,
       {"http://lodz.pl/"}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    host_ = FakeHost{};
    Open("http://a/\r\n");
    host_.answers = {"http://\u0141\u00F3d\u017A.pl/", "http://lodz.pl/"};
    way.open(*form_);
    ASSERT_EQ(host_.queries.size(), 2u);
    EXPECT_EQ(host_.queries[1], (Query{way.caption, "http://\u0141\u00F3d\u017A.pl/"}));
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].icon, FormHost::Icon::Stop);
    EXPECT_EQ(Rows(), way.rows);
    EXPECT_EQ(test::ReadBytes(ListFile()), FileOf(way.rows));
  }
}

// The change stays on screen and the error box names the file, as after an add.
TEST_F(FormTest, MoveAndEditKeepTheirChangeWhenTheSaveFails) {
  struct FailCase {
    const char* name;
    Action act;
    std::vector<std::string> rows;
    int selected;
  };
  const std::vector<FailCase> cases = {
      {"Drag", Drag(0, 2), {"b", "c", "a"}, 2},
      {"AltDown", Alt(ListKey::Down), {"b", "a", "c"}, 1},
      {"Edit",
       [this](TForm1& form) {
         host_.answers.push_back("http://neu/");
         form.Dispatch(&TForm1::ListBox1DblClick, 0);
       },
       {"http://neu/", "b", "c"},
       0},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    host_ = FakeHost{};
    if (fs::exists(ListFile())) {
      fs::permissions(ListFile(), fs::perms::owner_write, fs::perm_options::add);
    }
    Open("a\r\nb\r\nc\r\n");
    form_->ListBox1.ItemIndex = 0;
    MakeReadOnly(ListFile());
    c.act(*form_);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(form_->ListBox1.ItemIndex, c.selected);
    EXPECT_EQ(Count(), "3 Webseite(n)");
    const Box failed{"Pirolan 1.0",
                     "Datei \"" + ListFile() + "\" kann nicht erstellt werden. " +
                         SystemErrorText(test::kAccessDenied) + ".",
                     FormHost::Icon::Stop};
    EXPECT_EQ(host_.boxes, std::vector<Box>{failed});
    EXPECT_EQ(host_.capture_cancels, 1);
    EXPECT_EQ(test::ReadBytes(ListFile()), "a\r\nb\r\nc\r\n");
  }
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

// The program's folder is renamed while the program runs: each command finds
// the files where the program is now.
TEST_F(FormTest, EveryCommandAsksWhereTheProgramIsNow) {
  const fs::path first = dir_.path() / "Pirolan";
  const fs::path second = dir_.path() / "Pirolan neu";
  const fs::path third = dir_.path() / "Pirolan 3";
  fs::create_directory(first);
  test::WriteBytes((first / "webseiten.txt").string(), "http://a/\r\n");
  program_dir_ = first.string() + Sep();
  form_.emplace(host_, [this] { return program_dir_; });
  form_->Dispatch(&TForm1::FormCreate);
  ASSERT_EQ(Rows(), std::vector<std::string>{"http://a/"});

  fs::rename(first, second);
  program_dir_ = second.string() + Sep();
  host_.answers.push_back("http://b/");
  form_->Dispatch(&TForm1::BitBtn1Click);
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_EQ(test::ReadBytes((second / "webseiten.txt").string()), "http://a/\r\nhttp://b/\r\n");
  form_->Dispatch(&TForm1::BitBtn3Click);
  const Box saved{"Pirolan 1.0", "Ihre Startseite wurde gespeichert!", FormHost::Icon::None};
  EXPECT_EQ(host_.boxes, std::vector<Box>{saved});
  EXPECT_TRUE(fs::exists(second / "prl.htm"));
  EXPECT_EQ(browser_.StartPage(), (second / "prl.htm").string());

  fs::rename(second, third);
  program_dir_ = third.string() + Sep();
  form_->ListBox1.ItemIndex = 0;
  form_->Dispatch(&TForm1::BitBtn2Click);
  EXPECT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(test::ReadBytes((third / "webseiten.txt").string()), "http://b/\r\n");
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

// The backup of an unreadable list file goes beside the file as it is at the
// first save, not where it was at start.
TEST_F(FormTest, BackupFollowsTheRenamedProgramFolder) {
  const fs::path first = dir_.path() / "alt";
  const fs::path second = dir_.path() / "neu";
  fs::create_directories(first / "webseiten.txt");
  test::WriteBytes((first / "webseiten.txt" / "inside").string(), "x");
  program_dir_ = first.string() + Sep();
  form_.emplace(host_, [this] { return program_dir_; });
  form_->Dispatch(&TForm1::FormCreate);
  ASSERT_EQ(host_.boxes.size(), 1u);

  fs::rename(first, second);
  program_dir_ = second.string() + Sep();
  host_.answers.push_back("http://neu/");
  form_->Dispatch(&TForm1::BitBtn1Click);
  EXPECT_EQ(host_.boxes.size(), 1u) << host_.boxes.back().text;
  EXPECT_EQ(test::ReadBytes((second / "webseiten.txt.bak" / "inside").string()), "x");
  EXPECT_EQ(test::ReadBytes((second / "webseiten.txt").string()), "http://neu/\r\n");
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
  EXPECT_TRUE(host_.clipboard.empty());  // nothing for the user to paste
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
  TForm1 form(host_, [d] { return d; });
  form.Dispatch(&TForm1::FormCreate);
  form.Dispatch(&TForm1::BitBtn3Click);
  EXPECT_TRUE(fs::exists(d + "prl.htm"));
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0], (Box{"Pirolan 1.0", "Fehler beim Setzen der Daten für 'Start Page'",
                                 FormHost::Icon::Stop}));
}

// An installed program's files go to the user's data folder, which does not
// exist before the first save.
TEST_F(FormTest, FilesFolderIsMadeAtTheFirstSaveNotAtStart) {
  const std::string folder = Dir() + "share" + Sep() + "pirolan" + Sep();
  form_.emplace(host_, [folder] { return folder; });
  form_->Dispatch(&TForm1::FormCreate);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].text, "Datei " + folder + "webseiten.txt kann nicht geöffnet werden. " +
                                     SystemErrorText(test::kPathNotFound) + ".");
  EXPECT_FALSE(fs::exists(Dir() + "share"));
  host_.answers.push_back("http://a/");
  form_->Dispatch(&TForm1::BitBtn1Click);
  EXPECT_EQ(test::ReadBytes(folder + "webseiten.txt"), "http://a/\r\n");
  fs::remove_all(Dir() + "share");  // gone again before the page is written
  form_->Dispatch(&TForm1::BitBtn3Click);
  EXPECT_TRUE(fs::exists(folder + "prl.htm"));
  EXPECT_EQ(browser_.StartPage(), folder + "prl.htm");
  EXPECT_EQ(host_.boxes.size(), 2u);
  EXPECT_EQ(host_.boxes[1].text, "Ihre Startseite wurde gespeichert!");
}

// The input field keeps of inserted text only its first line; | is the
// cursor, behind the inserted text.
TEST(OneLineTest, KeepsTheFirstLineOfWhatWasInserted) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"http://a/|", u"http://a/|"},
      {u"http://a/\nhttp://b/|", u"http://a/|"},
      {u"http://a/\r\nhttp://b/\r\n|", u"http://a/|"},
      {u"http://a/\rhttp://b/|", u"http://a/|"},
      {std::u16string(u"http://a/\0http://b/|", 20), u"http://a/|"},
      {u"ab\nX|cd", u"ab|cd"},
      {u"abX\rY\nZ|cd", u"abX|cd"},
      {u"\nX|", u"|"},
      {u"|a\nb", u"|a"},      // set whole: the cursor before the break
      {u"a\nb|c\nd", u"a|"},  // a break behind the cursor too
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::u16string text = cases[i].first;
    const std::size_t bar = text.find(u'|');
    text.erase(bar, 1);
    const ExtraLines cut = FindExtraLines(std::u16string_view(text), bar);
    text.erase(cut.from, cut.to - cut.from);
    text.insert(cut.cursor, 1, u'|');
    EXPECT_TRUE(text == cases[i].second) << "case " << i;
  }
  EXPECT_TRUE(FindExtraLines(std::wstring_view(L"abc"), 3).None());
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
