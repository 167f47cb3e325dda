// Moving and editing entries in the list, as a person does it: dragging a
// row with the mouse, Alt+Up and Alt+Down, F2 and a double-click, the
// Delete key; what the list, the selection and the file show afterwards.

#include <QDrag>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "fixture.h"
#include "pirolan/error.h"

namespace pirolan::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEditCaption = "Webseite bearbeiten";
constexpr const char* kPrompt =
    "Bitte geben Sie hier die URL der Webseite ein die später auf ihrer Startseite erscheinen "
    "soll";

// Back-dates the list file, so that any rewrite shows in its time stamp.
fs::file_time_type BackDate(const std::string& path) {
  const auto before = fs::last_write_time(path) - std::chrono::hours(1);
  fs::last_write_time(path, before);
  return before;
}

QStringList Split(const char* rows) {
  return QString::fromUtf8(rows).split(u' ', Qt::SkipEmptyParts);
}

QByteArray FileOf(const QStringList& rows) {
  QByteArray bytes;
  for (const QString& row : rows) bytes += row.toLatin1() + "\r\n";
  return bytes;
}

// The y of the drop indicator's line for a drop before `row`.
int GapLine(const QListView* list, int row) {
  const int rows = list->model()->rowCount();
  if (row < rows) return list->visualRect(list->model()->index(row, 0)).top();
  return list->visualRect(list->model()->index(rows - 1, 0)).bottom();
}

// The pixel lines that are dark from side to side: a drop indicator (text
// never fills a row).
QList<int> DarkLines(const QImage& shot) {
  QList<int> lines;
  for (int y = 0; y < shot.height(); ++y) {
    int dark = 0;
    for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 80 ? 1 : 0;
    if (dark * 10 >= shot.width() * 9) lines << y;
  }
  return lines;
}

}  // namespace

class ReorderTest : public QObject {
  Q_OBJECT

 private slots:
  void dragMovesTheEntryWhereTheIndicatorShows_data();
  void dragMovesTheEntryWhereTheIndicatorShows();
  void keysMoveTheSelectedEntry_data();
  void keysMoveTheSelectedEntry();
  void editOpensTheFilledDialog_data();
  void editOpensTheFilledDialog();
  void typingReplacesTheEntryTheEditDialogOpensWith();
  void editKeepsALongEntryWhole_data();
  void editKeepsALongEntryWhole();
  void doubleClickBelowTheRowsEditsNothing();
  void pressingBelowTheRowsDragsNothing();
  void failedSaveKeepsTheChangeOnScreen_data();
  void failedSaveKeepsTheChangeOnScreen();
  void millionEntriesMoveAndEditInPlace();
};

void ReorderTest::dragMovesTheEntryWhereTheIndicatorShows_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("before");  // the gap the row is dropped in
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<int>("selected");
  QTest::newRow("down past two") << 0 << 3 << Split("b c a d") << 2;
  QTest::newRow("up to the top") << 2 << 0 << Split("c a b d") << 0;
  QTest::newRow("below the last row") << 1 << 4 << Split("a c d b") << 3;
  QTest::newRow("last up one") << 3 << 2 << Split("a b d c") << 2;
  // The gap right below it: the row stays where it is.
  QTest::newRow("its own place") << 1 << 2 << Split("a b c d") << 1;
}

void ReorderTest::dragMovesTheEntryWhereTheIndicatorShows() {
  QFETCH(int, from);
  QFETCH(int, before);
  QFETCH(QStringList, rows);
  QFETCH(int, selected);
  WindowFixture f;
  qt::MainWindow& w = f.Show("a\r\nb\r\nc\r\nd\r\n");
  const auto stamp = BackDate(f.ListFile());
  QListView* list = f.controls().ListBox1;
  QSignalSpy moves(list->model(), &QAbstractItemModel::rowsMoved);

  const Dragged during = f.DragRow(from, before);
  const int line = GapLine(list, before);
  QCOMPARE(DarkLines(during.list), QList<int>{line});
  // The row's picture follows the pointer without hiding the line.
  QVERIFY2(!during.picture.isEmpty() && during.picture.top() > line,
           qPrintable(QStringLiteral("picture at %1,%2").arg(during.picture.top()).arg(line)));
  QCOMPARE(f.Rows(), rows);
  QCOMPARE(f.SelectedRow(), selected);
  QCOMPARE(w.form().ListBox1.ItemIndex, selected);
  QCOMPARE(f.CountText(), QStringLiteral("4 Webseite(n)"));
  QCOMPARE(QByteArray::fromStdString(ReadBytes(f.ListFile())), FileOf(rows));
  const bool moved = rows != Split("a b c d");
  QCOMPARE(moves.size(), moved ? 1 : 0);
  QCOMPARE(fs::last_write_time(f.ListFile()) != stamp, moved);
  QCOMPARE(f.modals.unexpected, 0);
  QVERIFY(f.modals.boxes.empty());
  QVERIFY(DarkLines(list->viewport()->grab().toImage()).isEmpty());  // gone after the drop
}

void ReorderTest::keysMoveTheSelectedEntry_data() {
  QTest::addColumn<int>("select");  // -1: nothing; the list gets the focus
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<int>("selected");  // -2: as the view likes
  QTest::addColumn<bool>("saved");
  QTest::newRow("alt+down") << 0 << "Alt+Down" << Split("b a c") << 1 << true;
  QTest::newRow("alt+up") << 2 << "Alt+Up" << Split("a c b") << 1 << true;
  QTest::newRow("alt+down twice") << 0 << "Alt+Down Alt+Down" << Split("b c a") << 2 << true;
  QTest::newRow("down and back up") << 1 << "Alt+Down Alt+Up" << Split("a b c") << 1 << true;
  QTest::newRow("alt+up on the first row") << 0 << "Alt+Up" << Split("a b c") << 0 << false;
  QTest::newRow("alt+down on the last row") << 2 << "Alt+Down" << Split("a b c") << 2 << false;
  QTest::newRow("alt+down, nothing selected") << -1 << "Alt+Down" << Split("a b c") << -1 << false;
  // Without Alt, or with more than Alt, the arrows only move the selection.
  QTest::newRow("down") << 0 << "Down" << Split("a b c") << 1 << false;
  QTest::newRow("shift+alt+down") << 0 << "Shift+Alt+Down" << Split("a b c") << -2 << false;
  QTest::newRow("ctrl+up") << 2 << "Ctrl+Up" << Split("a b c") << -2 << false;
  // Delete and F2 act only when pressed alone.
  QTest::newRow("ctrl+delete") << 1 << "Ctrl+Del" << Split("a b c") << 1 << false;
  QTest::newRow("shift+F2") << 1 << "Shift+F2" << Split("a b c") << 1 << false;
}

void ReorderTest::keysMoveTheSelectedEntry() {
  QFETCH(int, select);
  QFETCH(QString, keys);
  QFETCH(QStringList, rows);
  QFETCH(int, selected);
  QFETCH(bool, saved);
  WindowFixture f;
  qt::MainWindow& w = f.Show("a\r\nb\r\nc\r\n");
  const auto stamp = BackDate(f.ListFile());
  QListView* list = f.controls().ListBox1;
  if (select >= 0) f.ClickRow(select);
  list->setFocus();
  QTRY_VERIFY(list->hasFocus());

  f.PressKeys(keys);
  QCOMPARE(f.Rows(), rows);
  if (selected != -2) {
    QCOMPARE(f.SelectedRow(), selected);
    QCOMPARE(w.form().ListBox1.ItemIndex, selected);
    if (selected >= 0) QCOMPARE(list->currentIndex().row(), selected);
  }
  QCOMPARE(f.CountText(), QStringLiteral("3 Webseite(n)"));
  QCOMPARE(QByteArray::fromStdString(ReadBytes(f.ListFile())), FileOf(rows));
  QCOMPARE(fs::last_write_time(f.ListFile()) != stamp, saved);
  QVERIFY(f.modals.boxes.empty());
  QCOMPARE(f.modals.unexpected, 0);
}

void ReorderTest::editOpensTheFilledDialog_data() {
  QTest::addColumn<bool>("double_click");  // false: F2
  QTest::addColumn<QString>("typed");      // replaces the field's text; null: left as it is
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("box");  // the error box's text, if one comes
  const QStringList start{"http://a/", "http://b/", "http://c/"};
  const QByteArray bytes = FileOf(start);
  for (const bool dbl : {true, false}) {
    const char* how = dbl ? "double-click" : "F2";
    QTest::addRow("%s: ok", how) << dbl << "http://neu/" << true
                                 << QStringList{"http://a/", "http://neu/", "http://c/"}
                                 << FileOf({"http://a/", "http://neu/", "http://c/"}) << "";
    QTest::addRow("%s: abbrechen", how) << dbl << "http://weg/" << false << start << bytes << "";
    QTest::addRow("%s: ok unchanged", how) << dbl << QString() << true << start << bytes << "";
    QTest::addRow("%s: ok empty", how) << dbl << "" << true << start << bytes << "";
    QTest::addRow("%s: umlaut", how)
        << dbl << "http://münchen/€" << true
        << QStringList{"http://a/", "http://münchen/€", "http://c/"}
        << QByteArray("http://a/\r\nhttp://m\xFCnchen/\x80\r\nhttp://c/\r\n") << "";
    QTest::addRow("%s: a letter the list cannot hold", how)
        << dbl << "http://łódź/" << true << start << bytes
        << "Das Zeichen \"ł\" (U+0142) kann in der Liste nicht gespeichert werden.";
  }
}

void ReorderTest::editOpensTheFilledDialog() {
  QFETCH(bool, double_click);
  QFETCH(QString, typed);
  QFETCH(bool, ok);
  QFETCH(QStringList, rows);
  QFETCH(QByteArray, file);
  QFETCH(QString, box);
  WindowFixture f;
  qt::MainWindow& w = f.Show("http://a/\r\nhttp://b/\r\nhttp://c/\r\n");
  const auto stamp = BackDate(f.ListFile());
  f.modals.ThenEdit(typed, ok);
  if (!box.isEmpty()) {
    // After the box, the dialog comes back with the text as typed: cancelled here.
    f.modals.ThenOk();
    f.modals.ThenCancel();
  }
  if (double_click) {
    QTest::mouseDClick(
        f.controls().ListBox1->viewport(), Qt::LeftButton, {},
        f.controls().ListBox1->visualRect(f.controls().ListBox1->model()->index(1, 0)).center());
  } else {
    f.ClickRow(1);
    QTest::keyClick(w.windowHandle(), Qt::Key_F2);
  }
  QVERIFY(f.modals.Done());
  QCOMPARE(f.modals.unexpected, 0);
  QCOMPARE(f.modals.queries.size(), box.isEmpty() ? std::size_t{1} : std::size_t{2});
  if (!box.isEmpty()) QCOMPARE(f.modals.queries[1].initial_text, typed);
  const SeenQuery& q = f.modals.queries[0];
  QCOMPARE(q.title, QString::fromUtf8(kEditCaption));
  QCOMPARE(q.prompt, QString::fromUtf8(kPrompt));
  QCOMPARE(q.initial_text, QStringLiteral("http://b/"));
  QCOMPARE(q.max_length, 255);
  QCOMPARE(q.ok_text, QStringLiteral("OK"));
  QCOMPARE(q.cancel_text, QStringLiteral("Abbrechen"));

  QCOMPARE(f.Rows(), rows);
  QCOMPARE(f.SelectedRow(), 1);
  QCOMPARE(w.form().ListBox1.ItemIndex, 1);
  QCOMPARE(f.CountText(), QStringLiteral("3 Webseite(n)"));
  QCOMPARE(QByteArray::fromStdString(ReadBytes(f.ListFile())), file);
  QCOMPARE(fs::last_write_time(f.ListFile()) != stamp,
           file != FileOf({"http://a/", "http://b/", "http://c/"}));
  if (box.isEmpty()) {
    QVERIFY(f.modals.boxes.empty());
  } else {
    QCOMPARE(f.modals.boxes.size(), std::size_t{1});
    QCOMPARE(f.modals.boxes[0], (SeenBox{"Pirolan 1.0", box, QMessageBox::Critical, {"OK"}, true}));
  }
}

// The field's text is selected when the dialog opens, as on Windows: what
// the user types replaces it.
void ReorderTest::typingReplacesTheEntryTheEditDialogOpensWith() {
  WindowFixture f;
  qt::MainWindow& w = f.Show("http://a.example/\r\nhttp://b.example/\r\n");
  f.modals.ThenType(QStringLiteral("http://neu.example/"));
  f.ClickRow(0);
  QTest::keyClick(w.windowHandle(), Qt::Key_F2);
  QVERIFY(f.modals.Done());
  QCOMPARE(f.modals.queries.size(), std::size_t{1});
  QCOMPARE(f.modals.queries[0].initial_text, QStringLiteral("http://a.example/"));
  QCOMPARE(f.modals.queries[0].edit_text, QStringLiteral("http://neu.example/"));
  QCOMPARE(f.Rows(), (QStringList{"http://neu.example/", "http://b.example/"}));
  QCOMPARE(QByteArray::fromStdString(ReadBytes(f.ListFile())),
           QByteArray("http://neu.example/\r\nhttp://b.example/\r\n"));
}

void ReorderTest::editKeepsALongEntryWhole_data() {
  QTest::addColumn<int>("length");
  for (const int length : {255, 256, 1000}) QTest::addRow("%d characters", length) << length;
}

// The field holds the whole entry and takes its length: the user changes its
// first letter with the keys, and the rest stays.
void ReorderTest::editKeepsALongEntryWhole() {
  QFETCH(int, length);
  const QByteArray entry = "h" + QByteArray(length - 5, 'x') + "ENDE";
  WindowFixture f;
  qt::MainWindow& w = f.Show((entry + "\r\n").toStdString());
  QString shown;
  int limit = 0;
  f.modals.Then([&](QWidget* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit"));
    shown = edit->text();
    limit = edit->maxLength();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, QStringLiteral("H"));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  f.ClickRow(0);
  QTest::keyClick(w.windowHandle(), Qt::Key_F2);
  QVERIFY(f.modals.Done());
  QCOMPARE(shown, QString::fromLatin1(entry));
  QCOMPARE(limit, std::max(255, length));
  QByteArray edited = entry;
  edited[0] = 'H';
  QCOMPARE(QByteArray::fromStdString(ReadBytes(f.ListFile())), edited + "\r\n");
}

// A double-click below the rows selects the last row, as a click there does,
// and edits nothing; F2 with nothing selected opens nothing either.
void ReorderTest::doubleClickBelowTheRowsEditsNothing() {
  WindowFixture f;
  qt::MainWindow& w = f.Show("a\r\nb\r\nc\r\n");
  const auto stamp = BackDate(f.ListFile());
  QListView* list = f.controls().ListBox1;
  list->setFocus();
  QTRY_VERIFY(list->hasFocus());
  QTest::keyClick(w.windowHandle(), Qt::Key_F2);
  f.ClickRow(0);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                     QPoint(list->viewport()->width() / 2, list->viewport()->height() - 4));
  QTest::qWait(50);  // room for a dialog that must not come
  QCOMPARE(f.modals.unexpected, 0);
  QVERIFY(f.modals.queries.empty());
  QCOMPARE(f.SelectedRow(), 2);
  QCOMPARE(f.Rows(), Split("a b c"));
  QCOMPARE(fs::last_write_time(f.ListFile()), stamp);
}

// Only a row itself is dragged: a press below the rows takes the last row
// but moves nothing, however far the pointer goes.
void ReorderTest::pressingBelowTheRowsDragsNothing() {
  WindowFixture f;
  f.Show("a\r\nb\r\nc\r\n");
  const auto stamp = BackDate(f.ListFile());
  QWidget* viewport = f.controls().ListBox1->viewport();
  const QPoint below(viewport->width() / 2, viewport->height() - 4);
  bool dragged = false;
  QTimer watch;  // a drag runs a loop of its own: it is ended from here
  QObject::connect(&watch, &QTimer::timeout, viewport, [&] {
    if (dragged || f.controls().ListBox1->findChild<QDrag*>() == nullptr) return;
    dragged = true;
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
  });
  watch.start(1);
  QTest::mousePress(viewport, Qt::LeftButton, {}, below);
  for (int i = 1; i <= 6; ++i) QTest::mouseMove(viewport, below - QPoint(0, i * 15));
  if (!dragged) QTest::mouseRelease(viewport, Qt::LeftButton, {}, below - QPoint(0, 90));
  QVERIFY(!dragged);
  QCOMPARE(f.Rows(), Split("a b c"));
  QCOMPARE(fs::last_write_time(f.ListFile()), stamp);
}

void ReorderTest::failedSaveKeepsTheChangeOnScreen_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<int>("selected");
  QTest::newRow("drag") << "drag" << Split("b c a") << 2;
  QTest::newRow("alt+down") << "Alt+Down" << Split("b a c") << 1;
  QTest::newRow("F2") << "F2" << Split("x b c") << 0;
  QTest::newRow("double-click") << "double-click" << Split("x b c") << 0;
}

void ReorderTest::failedSaveKeepsTheChangeOnScreen() {
  QFETCH(QString, how);
  QFETCH(QStringList, rows);
  QFETCH(int, selected);
  WindowFixture f;
  qt::MainWindow& w = f.Show("a\r\nb\r\nc\r\n");
  f.MakeReadOnly(f.ListFile());
  QListView* list = f.controls().ListBox1;
  if (how == u"F2" || how == u"double-click") f.modals.ThenEdit(QStringLiteral("x"));
  QStringList rows_at_box;
  int selected_at_box = -2;
  f.modals.Then([&](QWidget* box) {
    rows_at_box = f.Rows();  // the change is on screen before the error
    selected_at_box = f.SelectedRow();
    QTest::keyClick(box, Qt::Key_Return);
  });
  if (how == u"drag") {
    f.DragRow(0, 3);
  } else if (how == u"double-click") {
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualRect(list->model()->index(0, 0)).center());
  } else {
    f.ClickRow(0);
    f.PressKeys(how);
  }
  QTRY_VERIFY(f.modals.Done());
  QCOMPARE(f.modals.unexpected, 0);
  const QString text = QString::fromStdString(
      "Datei \"" + f.ListFile() + "\" kann nicht erstellt werden. " + SystemErrorText(13) + ".");
  QCOMPARE(f.modals.boxes.size(), std::size_t{1});  // one save, one report
  QCOMPARE(f.modals.boxes[0], (SeenBox{"Pirolan 1.0", text, QMessageBox::Critical, {"OK"}, true}));
  QCOMPARE(rows_at_box, rows);
  QCOMPARE(selected_at_box, selected);
  QCOMPARE(f.Rows(), rows);
  QCOMPARE(f.SelectedRow(), selected);
  QCOMPARE(w.form().ListBox1.ItemIndex, selected);
  QCOMPARE(f.CountText(), QStringLiteral("3 Webseite(n)"));
  QCOMPARE(ReadBytes(f.ListFile()), std::string("a\r\nb\r\nc\r\n"));
}

void ReorderTest::millionEntriesMoveAndEditInPlace() {
  constexpr int kRows = 1'000'000;
  const std::string bytes = NumberedEntries(kRows);
  WindowFixture f;
  f.Show(bytes);
  QListView* list = f.controls().ListBox1;
  const auto row = [list](int r) { return list->model()->index(r, 0).data(); };
  const auto in_sight = [list](int r) {
    return list->viewport()->rect().contains(list->visualRect(list->model()->index(r, 0)));
  };
  // The first entry dragged down to the last row in sight, then one further
  // by key: the list scrolls to keep it in sight.
  f.DragRow(0, 9);
  QCOMPARE(row(8).toString(), QStringLiteral("http://www.example.com/seite/0"));
  QCOMPARE(f.SelectedRow(), 8);
  f.PressKeys(QStringLiteral("Alt+Down"));
  QCOMPARE(row(9).toString(), QStringLiteral("http://www.example.com/seite/0"));
  QCOMPARE(f.SelectedRow(), 9);
  QVERIFY(in_sight(9));
  // At the far end: the last but one down, and the last edited.
  list->scrollToBottom();
  f.ClickRow(kRows - 2);
  f.PressKeys(QStringLiteral("Alt+Down"));
  QCOMPARE(row(kRows - 1).toString(), QStringLiteral("http://www.example.com/seite/999998"));
  QCOMPARE(f.SelectedRow(), kRows - 1);
  QVERIFY(in_sight(kRows - 1));
  f.modals.ThenEdit(QStringLiteral("http://neu/"));
  f.PressKeys(QStringLiteral("F2"));
  QVERIFY(f.modals.Done());
  QCOMPARE(row(kRows - 1).toString(), QStringLiteral("http://neu/"));
  QCOMPARE(f.CountText(), QStringLiteral("1000000 Webseite(n)"));
  const std::string file = ReadBytes(f.ListFile());
  QVERIFY(file.starts_with("http://www.example.com/seite/1\r\n"));
  QVERIFY(file.find(
              "seite/9\r\nhttp://www.example.com/seite/0\r\nhttp://www.example.com/seite/10\r\n") !=
          std::string::npos);
  QVERIFY(file.ends_with("http://www.example.com/seite/999999\r\nhttp://neu/\r\n"));
  QCOMPARE(file.size(), bytes.size() - std::string("http://www.example.com/seite/999998").size() +
                            std::string("http://neu/").size());
}

}  // namespace pirolan::test

QTEST_MAIN(pirolan::test::ReorderTest)
#include "reorder_test.moc"
