// The add, delete and create commands through the real widgets: buttons
// clicked, the context menu opened and used, dialogs answered by typing.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <chrono>
#include <cstdlib>

#include "fixture.h"
#include "pirolan/error.h"

// QTest::addColumn and QFETCH need Via registered as a metatype before it can sit in a data
// column.
Q_DECLARE_METATYPE(pirolan::test::Via)

namespace pirolan::test {

namespace fs = std::filesystem;

// Every add and delete case runs once from the button, once from the menu;
// a delete case once more from the Delete key.
constexpr std::pair<const char*, Via> kTwins[] = {{"button", Via::Button}, {"menu", Via::Menu}};
// Deletion has a third way in, so its cases are run three times instead of twice.
constexpr std::pair<const char*, Via> kDeleteWays[] = {
    {"button", Via::Button}, {"menu", Via::Menu}, {"Delete key", Via::Key}};

// QtTest runs each private slot as a test; a slot ending in _data fills the rows for the slot of
// the same name. Every test builds its own WindowFixture, so no window, list file or queued dialog
// answer carries over.
class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void add_data();
  void add();
  // Cases that vary only by the way in reuse twins() as their data function.
  void addKeepsAtMost255Characters_data() { twins(); }
  void addKeepsAtMost255Characters();
  void pasteKeepsTheFirstLine_data();
  void pasteKeepsTheFirstLine();
  void addRefusesLettersTheListCannotHold_data() { twins(); }
  void addRefusesLettersTheListCannotHold();
  void addToReadOnlyListShowsEntryThenError_data() { twins(); }
  void addToReadOnlyListShowsEntryThenError();
  void remove_data();
  void remove();
  void createWithEmptyListDoesNothing();
  void createWritesPageSetsStartPageAndConfirms();
  void createWithoutBrowserProfileReportsIt();
  void createNamesManyFailedProfilesInABoxThatFits();

 private:
  static void twins();
  static void RunAdd(WindowFixture& f, Via via);
  static void RunDelete(WindowFixture& f, Via via);
};

// One row per entry of kTwins, named "button" and "menu", each holding only the via column.
void CommandsTest::twins() {
  QTest::addColumn<Via>("via");
  for (const auto& [name, via] : kTwins) QTest::newRow(name) << via;
}

// Both paths must reach the same add command; the dialog answers are queued on f.modals before
// this call, because the dialog opens and closes within the click.
void CommandsTest::RunAdd(WindowFixture& f, Via via) {
  if (via == Via::Button) {
    QTest::mouseClick(f.controls().BitBtn1, Qt::LeftButton);
  } else {
    f.ClickMenuItem(f.controls().Hinzufgen1);
  }
}

// Holds the list's view for the Delete key path.
void CommandsTest::RunDelete(WindowFixture& f, Via via) {
  QListView* list = f.controls().ListBox1;
  switch (via) {
    case Via::Button:
      QTest::mouseClick(f.controls().BitBtn2, Qt::LeftButton);
      break;
    case Via::Menu:
      f.ClickMenuItem(f.controls().Lschen1);
      break;
    case Via::Key:
      // The key is sent to the window, so it reaches whichever widget has focus. QTRY_VERIFY waits
      // until the list really holds focus before the key goes out, since focus may arrive later
      // than setFocus returns.
      list->setFocus();
      QTRY_VERIFY(list->hasFocus());
      QTest::keyClick(f.window().windowHandle(), Qt::Key_Delete);
      break;
  }
}

void CommandsTest::add_data() {
  QTest::addColumn<Via>("via");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("rows");  // after adding to a list holding "http://a/"
  QTest::addColumn<QByteArray>("file");
  const auto row = [](const char* name, bool ok, const QString& typed, const QStringList& rows,
                      const QByteArray& file) {
    for (const auto& [via_name, via] : kTwins) {
      QTest::addRow("%s: %s", via_name, name) << via << ok << typed << rows << file;
    }
  };
  row("ok", true, "http://neu/", {"http://a/", "http://neu/"}, "http://a/\r\nhttp://neu/\r\n");
  // Cancel and an empty OK both leave list and file as they were. A single blank is kept as an
  // entry, and a duplicate is added again.
  row("abbrechen", false, "http://neu/", {"http://a/"}, "http://a/\r\n");
  row("ok empty", true, "", {"http://a/"}, "http://a/\r\n");
  row("one blank", true, " ", {"http://a/", " "}, "http://a/\r\n \r\n");
  row("duplicate", true, "http://a/", {"http://a/", "http://a/"}, "http://a/\r\nhttp://a/\r\n");
  // In the file each of ü and € is one byte, 0xFC and 0x80, as the expected bytes show.
  row("umlaut", true, "http://münchen.de/€", {"http://a/", "http://münchen.de/€"},
      "http://a/\r\nhttp://m\xFCnchen.de/\x80\r\n");
}

void CommandsTest::add() {
  QFETCH(Via, via);
  QFETCH(bool, ok);
  QFETCH(QString, typed);
  QFETCH(QStringList, rows);
  QFETCH(QByteArray, file);
  WindowFixture f;
  f.Show("http://a/\r\n");
  // Back-dated, so that any rewrite shows in the time stamp.
  const auto before = fs::last_write_time(f.ListFile()) - std::chrono::hours(1);
  // With the file dated an hour back, any rewrite moves its time stamp, so the last check can tell
  // whether the file was written at all.
  fs::last_write_time(f.ListFile(), before);
  // The answer is queued first: the dialog is modal and only handed this text once it opens inside
  // the click.
  f.modals.ThenType(typed, ok);
  RunAdd(f, via);
  QVERIFY(f.modals.Done());
  QCOMPARE(f.modals.unexpected, 0);
  QVERIFY(f.modals.boxes.empty());

  // Exactly one dialog, with its title, prompt, empty start text, a 255-character limit and OK as
  // the default button. edit_text is what the field held when answered.
  QCOMPARE(f.modals.queries.size(), std::size_t{1});
  const SeenQuery& q = f.modals.queries[0];
  QCOMPARE(q.title, QStringLiteral("Webseite hinzufügen"));
  QCOMPARE(q.prompt, QStringLiteral("Bitte geben Sie hier die URL der Webseite ein die später auf "
                                    "ihrer Startseite erscheinen soll"));
  QVERIFY2(q.prompt_lines >= 2 && q.prompt_fits, "the prompt wraps and is not cut off");
  QCOMPARE(q.initial_text, QString());
  QCOMPARE(q.max_length, 255);
  QCOMPARE(q.ok_text, QStringLiteral("OK"));
  QCOMPARE(q.cancel_text, QStringLiteral("Abbrechen"));
  QVERIFY(q.ok_is_default);
  QCOMPARE(q.edit_text, typed);

  QCOMPARE(f.Rows(), rows);
  QCOMPARE(f.CountText(), QStringLiteral("%1 Webseite(n)").arg(rows.size()));
  QCOMPARE(QByteArray::fromStdString(ReadBytes(f.ListFile())), file);
  // Only when nothing was added, after cancel or an empty OK, must the file stay untouched.
  if (rows.size() == 1) QVERIFY2(fs::last_write_time(f.ListFile()) == before, "list file touched");
}

void CommandsTest::addKeepsAtMost255Characters() {
  QFETCH(Via, via);
  WindowFixture f;
  f.Show("");
  // 300 characters are typed but the field stops at 255, so exactly 255 reach the list and the
  // file, followed by CRLF.
  f.modals.ThenType(QString(300, u'x'));
  RunAdd(f, via);
  QCOMPARE(f.modals.queries.at(0).edit_text.size(), 255);
  QCOMPARE(ReadBytes(f.ListFile()), std::string(255, 'x') + "\r\n");
}

void CommandsTest::pasteKeepsTheFirstLine_data() {
  QTest::addColumn<QString>("typed");  // typed before pasting
  QTest::addColumn<int>("back");       // then this many presses of Left
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("field");  // what the field holds after Ctrl+V
  const QString two = QStringLiteral("http://a.example/%1http://b.example/");
  QTest::newRow("lf") << "" << 0 << two.arg(QChar(u'\n')) << "http://a.example/";
  QTest::newRow("cr lf") << "" << 0 << two.arg(QStringLiteral("\r\n")) << "http://a.example/";
  QTest::newRow("lone cr") << "" << 0 << two.arg(QChar(u'\r')) << "http://a.example/";
  QTest::newRow("nul") << "" << 0 << two.arg(QChar(0)) << "http://a.example/";
  QTest::newRow("trailing lf") << "" << 0 << "http://a.example/\n"
                               << "http://a.example/";
  QTest::newRow("into typed text") << "http://.example/" << 9 << "a\r\nb\r\n"
                                   << "http://a.example/";
  QTest::newRow("one line") << "http://" << 0 << "a.example/"
                            << "http://a.example/";
}

// What a user copies from a text of several lines: the field is one line,
// as a single-line edit is on Windows, and takes the first one.
void CommandsTest::pasteKeepsTheFirstLine() {
  QFETCH(QString, typed);
  QFETCH(int, back);
  QFETCH(QString, clipboard);
  QFETCH(QString, field);
  WindowFixture f;
  f.Show("http://a/\r\n");
  QString shown;
  // The callback runs while the dialog is open. The field's text is taken before OK is clicked, so
  // the paste is checked apart from what the list later receives.
  f.modals.Then([&](QWidget* dialog) {
    // The edit and the OK button are found by their object names "Edit" and "OkButton".
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit"));
    QVERIFY(edit != nullptr);
    TypeText(edit, typed);
    for (int i = 0; i < back; ++i) QTest::keyClick(edit, Qt::Key_Left);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    shown = edit->text();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
  });
  RunAdd(f, Via::Button);
  QVERIFY(f.modals.Done());
  QCOMPARE(shown, field);
  QVERIFY(f.modals.boxes.empty());
  QCOMPARE(f.Rows(), (QStringList{"http://a/", field}));
  QCOMPARE(ReadBytes(f.ListFile()), "http://a/\r\n" + field.toStdString() + "\r\n");
}

void CommandsTest::addRefusesLettersTheListCannotHold() {
  QFETCH(Via, via);
  WindowFixture f;
  f.Show("http://a/\r\n");
  // The answers are used in the order the modals appear: the typed text, OK on the error box, then
  // Cancel on the dialog shown again.
  f.modals.ThenType(QStringLiteral("http://łódź.pl/"));
  f.modals.ThenOk();
  f.modals.ThenCancel();  // the dialog is back with the text as typed
  RunAdd(f, via);
  QVERIFY(f.modals.Done());
  QCOMPARE(f.modals.unexpected, 0);
  QCOMPARE(f.modals.queries.size(), std::size_t{2});
  // The dialog comes back holding the rejected text, so the user can correct it rather than type
  // it anew.
  QCOMPARE(f.modals.queries[1].initial_text, QStringLiteral("http://łódź.pl/"));
  QCOMPARE(f.modals.boxes.size(), std::size_t{1});
  QCOMPARE(f.modals.boxes[0].icon, QMessageBox::Critical);
  QCOMPARE(f.modals.boxes[0].title, QStringLiteral("Pirolan 1.0"));
  QVERIFY2(f.modals.boxes[0].text.contains(
               QStringLiteral("kann in der Liste nicht gespeichert werden.")),
           qPrintable(f.modals.boxes[0].text));
  // After the cancel nothing was added, in the view or in the file.
  QCOMPARE(f.Rows(), QStringList{"http://a/"});
  QCOMPARE(ReadBytes(f.ListFile()), std::string("http://a/\r\n"));
}

void CommandsTest::addToReadOnlyListShowsEntryThenError() {
  QFETCH(Via, via);
  WindowFixture f;
  f.Show("http://a/\r\n");
  // The list file is made read-only, so saving after the add must fail.
  f.MakeReadOnly(f.ListFile());
  f.modals.ThenType(QStringLiteral("http://b/"));
  QStringList rows_at_box;
  f.modals.Then([&f, &rows_at_box](QWidget* box) {
    // Taken while the error box is open, which shows the entry was already in the view before the
    // save failed.
    rows_at_box = f.Rows();  // the entry is shown before the error
    QTest::keyClick(box, Qt::Key_Return);
  });
  RunAdd(f, via);
  QVERIFY(f.modals.Done());
  QCOMPARE(rows_at_box, (QStringList{"http://a/", "http://b/"}));
  QCOMPARE(f.CountText(), QStringLiteral("2 Webseite(n)"));
  // The expected text ends with the system's wording for error 13, so the test does not depend on
  // the language of those messages.
  const QString text = QString::fromStdString(
      "Datei \"" + f.ListFile() + "\" kann nicht erstellt werden. " + SystemErrorText(13) + ".");
  QCOMPARE(f.modals.boxes.size(), std::size_t{1});
  QCOMPARE(f.modals.boxes[0], (SeenBox{"Pirolan 1.0", text, QMessageBox::Critical, {"OK"}, true}));
  // The file keeps its old bytes although the view shows two rows.
  QCOMPARE(ReadBytes(f.ListFile()), std::string("http://a/\r\n"));
}

void CommandsTest::remove_data() {
  QTest::addColumn<Via>("via");
  QTest::addColumn<QByteArray>("list");
  QTest::addColumn<int>("select");  // -1: nothing selected
  QTest::addColumn<bool>("read_only");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("boxes");
  const auto row = [](const char* name, const QByteArray& list, int select, bool read_only,
                      const QStringList& rows, const QByteArray& file, int boxes) {
    // Each case is added once per entry of kDeleteWays, named like "Delete key: selected".
    for (const auto& [via_name, via] : kDeleteWays) {
      QTest::addRow("%s: %s", via_name, name)
          << via << list << select << read_only << rows << file << boxes;
    }
  };
  row("selected", "a\r\nb\r\nc\r\n", 1, false, {"a", "c"}, "a\r\nc\r\n", 0);
  // The button writes the list again; the key, pressed by mistake, writes nothing.
  for (const auto& [via_name, via] : kDeleteWays) {
    // The list uses LF with no final line break, so a rewrite shows as CRLF-ended lines. Only the
    // Delete key path leaves the original bytes.
    QTest::addRow("%s: nothing selected", via_name)
        << via << QByteArray("a\nb") << -1 << false << QStringList{"a", "b"}
        << QByteArray(via == Via::Key ? "a\nb" : "a\r\nb\r\n") << 0;
  }
  // Deleting the only entry leaves an empty file, not a missing one.
  row("last entry", "only\r\n", 0, false, {}, "", 0);
  // On a read-only file the row still leaves the view, the file keeps both entries, and one error
  // box is answered with OK.
  row("read-only list", "a\r\nb\r\n", 0, true, {"b"}, "a\r\nb\r\n", 1);
}

void CommandsTest::remove() {
  QFETCH(Via, via);
  QFETCH(QByteArray, list);
  QFETCH(int, select);
  QFETCH(bool, read_only);
  QFETCH(QStringList, rows);
  QFETCH(QByteArray, file);
  QFETCH(int, boxes);
  WindowFixture f;
  qt::MainWindow& w = f.Show(list.toStdString());
  if (read_only) f.MakeReadOnly(f.ListFile());
  // The row is clicked in the view; the form's ItemIndex must follow, which also checks -1 when
  // nothing is clicked.
  if (select >= 0) f.ClickRow(select);
  QCOMPARE(w.form().ListBox1.ItemIndex, select);
  // One OK is queued for each error box the case expects.
  for (int i = 0; i < boxes; ++i) f.modals.ThenOk();
  RunDelete(f, via);
  QVERIFY(f.modals.Done());
  QCOMPARE(f.modals.unexpected, 0);
  QCOMPARE(f.Rows(), rows);
  QCOMPARE(f.CountText(), QStringLiteral("%1 Webseite(n)").arg(rows.size()));
  QCOMPARE(QByteArray::fromStdString(ReadBytes(f.ListFile())), file);
  // Nothing is selected afterwards, in the view and in the form.
  QCOMPARE(f.SelectedRow(), -1);
  QCOMPARE(w.form().ListBox1.ItemIndex, -1);
  QCOMPARE(static_cast<int>(f.modals.boxes.size()), boxes);
  if (boxes > 0) {
    QCOMPARE(f.modals.boxes[0].icon, QMessageBox::Critical);
    QVERIFY(f.modals.boxes[0].text.startsWith(
        QString::fromStdString("Datei \"" + f.ListFile() + "\" kann nicht erstellt werden.")));
  }
}

void CommandsTest::createWithEmptyListDoesNothing() {
  WindowFixture f;
  f.Show("");
  QTest::mouseClick(f.controls().BitBtn3, Qt::LeftButton);
  // A short wait gives a wrongly opened box time to appear and be counted.
  QTest::qWait(50);  // room for a box that must not come
  QVERIFY(f.modals.boxes.empty());
  QCOMPARE(f.modals.unexpected, 0);
  // An empty list writes no page and sets no start page.
  QVERIFY(!fs::exists(f.PageFile()));
  QCOMPARE(f.browser().StartPage(), std::string());
}

void CommandsTest::createWritesPageSetsStartPageAndConfirms() {
  WindowFixture f;
  f.Show("http://a/\r\nhttp://b/\r\n");
  // Creating twice must work the same each time, with one more confirmation box per round.
  for (std::size_t round = 1; round <= 2; ++round) {
    f.modals.ThenOk();
    QTest::mouseClick(f.controls().BitBtn3, Qt::LeftButton);
    QVERIFY(f.modals.Done());
    const std::string page = ReadBytes(f.PageFile());
    // Five line ends: the head line plus an entry line and a separator for each of the two
    // entries.
    QCOMPARE(std::count(page.begin(), page.end(), '\n'), 5);
    QCOMPARE(f.browser().StartPage(), f.PageFile());
    QCOMPARE(f.modals.boxes.size(), round);
    QCOMPARE(f.modals.boxes.back(), (SeenBox{"Pirolan 1.0",
                                             "Ihre Startseite wurde gespeichert!",
                                             QMessageBox::NoIcon,
                                             {"OK"},
                                             true}));
  }
  // Creating the page reads the list but does not rewrite it.
  QCOMPARE(ReadBytes(f.ListFile()), std::string("http://a/\r\nhttp://b/\r\n"));
  QCOMPARE(f.modals.unexpected, 0);
}

void CommandsTest::createWithoutBrowserProfileReportsIt() {
  // With false passed to the fixture, the start page cannot be set; the page is still written and
  // an error box follows.
  WindowFixture f(false);
  f.Show("http://a/\r\n");
  f.modals.ThenOk();
  QTest::mouseClick(f.controls().BitBtn3, Qt::LeftButton);
  QVERIFY(f.modals.Done());
  QVERIFY(fs::exists(f.PageFile()));
  QCOMPARE(f.modals.boxes.size(), std::size_t{1});
  QCOMPARE(f.modals.boxes[0], (SeenBox{"Pirolan 1.0",
                                       "Fehler beim Setzen der Daten für 'Start Page'",
                                       QMessageBox::Critical,
                                       {"OK"},
                                       true}));
}

// Sixty profiles whose settings cannot be read once made a box taller than
// the screen, its OK button out of reach; the page's address goes to the
// clipboard, for the user to paste into the browser's settings.
void CommandsTest::createNamesManyFailedProfilesInABoxThatFits() {
  WindowFixture f;
  // Sixty profiles are made under HOME's chromium directory, each with unreadable Preferences.
  const fs::path chromium = fs::path(std::getenv("HOME")) / ".config/chromium";
  std::string listed;
  for (int i = 0; i < 60; ++i) {
    const std::string name = "Profile " + std::to_string(i);
    fs::create_directories(chromium / name);
    WriteBytes((chromium / name / "Preferences").string(), "[broken]");
    // For two profiles listed is "\"Profile 0\":{},\"Profile 1\":{}", the entries of info_cache in
    // Local State.
    listed += (i > 0 ? ",\"" : "\"") + name + "\":{}";
  }
  WriteBytes((chromium / "First Run").string(), "");
  WriteBytes((chromium / "Local State").string(), R"({"profile":{"info_cache":{)" + listed + "}}}");
  f.Show("http://a/\r\n");
  QRect box;
  QRect screen;
  // Size and place are taken while the box is shown, then Return closes it.
  f.modals.Then([&](QWidget* dialog) {
    box = dialog->frameGeometry();
    screen = dialog->screen()->availableGeometry();
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  QTest::mouseClick(f.controls().BitBtn3, Qt::LeftButton);
  QVERIFY(f.modals.Done());
  QCOMPARE(f.modals.boxes.size(), std::size_t{1});
  QCOMPARE(f.modals.boxes[0].icon, QMessageBox::Critical);
  // The whole box, frame included, must lie inside the screen's usable area.
  QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box %1x%2 on a screen of %3x%4")
                                                .arg(box.width())
                                                .arg(box.height())
                                                .arg(screen.width())
                                                .arg(screen.height())));
  const QString url = QStringLiteral("file://") + QString::fromStdString(f.PageFile());
  QVERIFY(f.modals.boxes[0].text.endsWith(
      QStringLiteral("Die Adresse der Seite, \"%1\", ist in der Zwischenablage.").arg(url)));
  QCOMPARE(QGuiApplication::clipboard()->text(), url);
}

}  // namespace pirolan::test

// QTEST_MAIN makes the application and runs every test slot. The moc file must be included here
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(pirolan::test::CommandsTest)
#include "commands_test.moc"
