// The main window as its layout and start-up make it, through its widgets.

#include <QAccessible>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include "fixture.h"
#include "layout.h"
#include "pirolan/error.h"

namespace pirolan::test {

// Each private slot runs as one Qt Test case; a slot with a _data twin runs once for every row
// that twin adds, and reads that row's columns with QFETCH.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsSitWhereTheLayoutSays_data();
  void controlsSitWhereTheLayoutSays();
  void textsAndFonts_data();
  void textsAndFonts();
  void windowIsFixedWithoutMaximiseBox();
  void buttonsAndMenuCarryTheirPictures();
  void tabOrderAndNoDefaultButton();
  void returnPressesTheFocusedButton();
  void opensCentredOnTheScreen();
  void firstStartShowsOneErrorBoxBeforeTheWindow();
  void unreadableListIsReportedAsKeptAside();
  void showsEntriesInFileOrderWithTheirCount();
  void selectionFollowsClicksAndKeys();
  void clickBelowTheRowsSelectsTheLastRow();
  void rightClickOpensMenuWithoutChangingSelection();
  void menuDrawsFlatWithTintedSelection();
  void errorReportReleasesMouseCapture();
  void millionEntriesLoadShowAndScroll();
  void screenReadersFindTheWindowTheListAndTheField();
};

// The rectangles of layout.h, which the Windows program is laid out from, are
// the ones of mainform.ui.
void WindowTest::controlsSitWhereTheLayoutSays_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  // rect takes the four numbers a RECT_ macro gives; size takes the two of CLIENT_FORM1 and puts
  // them at the origin, because the form is compared by its size only.
  const auto rect = [](int left, int top, int width, int height) {
    return QRect(left, top, width, height);
  };
  const auto size = [](int width, int height) { return QRect(0, 0, width, height); };
  QTest::newRow("Form1") << "Form1" << size(CLIENT_FORM1);
  QTest::newRow("Image1") << "Image1" << rect(RECT_IMAGE1);
  QTest::newRow("Label1") << "Label1" << rect(RECT_LABEL1);
  QTest::newRow("Label2") << "Label2" << rect(RECT_LABEL2);
  QTest::newRow("ListBox1") << "ListBox1" << rect(RECT_LISTBOX1);
  QTest::newRow("BitBtn1") << "BitBtn1" << rect(RECT_BITBTN1);
  QTest::newRow("BitBtn2") << "BitBtn2" << rect(RECT_BITBTN2);
  QTest::newRow("BitBtn3") << "BitBtn3" << rect(RECT_BITBTN3);
  QTest::newRow("StatusBar1") << "StatusBar1" << rect(RECT_STATUSBAR1);
  // Panel 0 has its width; panel 1 takes the rest of the bar.
  const int panel0 = WIDTH_STATUSBAR1_PANEL0;
  const int bar = rect(RECT_STATUSBAR1).width();
  QTest::newRow("Panel0") << "StatusBar1Panel0" << QRect(0, 2, panel0, 17);
  QTest::newRow("Panel1") << "StatusBar1Panel1" << QRect(panel0 + 2, 2, bar - panel0 - 2, 17);
}

void WindowTest::controlsSitWhereTheLayoutSays() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  WindowFixture f;
  f.Show("");
  // Form1 is the window itself, and findChild only searches the window's children.
  QWidget* control =
      name == QLatin1String("Form1") ? &f.window() : f.window().findChild<QWidget*>(name);
  QVERIFY(control != nullptr);
  // The window's screen position is left out of the comparison; controls are compared by their
  // geometry within their parent.
  QCOMPARE(name == QLatin1String("Form1") ? QRect(QPoint(), control->size()) : control->geometry(),
           geometry);
  // isVisible also needs every ancestor shown, so a control that is placed right but hidden fails
  // here.
  QVERIFY(control->isVisible());
}

void WindowTest::textsAndFonts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("italic");
  QTest::newRow("Label1") << "Label1"
                          << "Pirolan 1.0"
                          << "Arial" << 13 << true << true;
  QTest::newRow("Label2") << "Label2"
                          << "Startseitenkonfigurator"
                          << "Verdana" << 11 << false << false;
  QTest::newRow("BitBtn1") << "BitBtn1"
                           << "Hinzufügen"
                           << "Arial" << 11 << false << false;
  QTest::newRow("BitBtn2") << "BitBtn2"
                           << "Löschen"
                           << "Arial" << 11 << false << false;
  QTest::newRow("BitBtn3") << "BitBtn3"
                           << "Erstellen"
                           << "Arial" << 11 << false << false;
  QTest::newRow("Panel0") << "StatusBar1Panel0"
                          << ""
                          << "Arial" << 11 << false << false;
  QTest::newRow("Panel1") << "StatusBar1Panel1"
                          << "0 Webseite(n)"
                          << "Arial" << 11 << false << false;
  // A null text means only the font is checked, because the list has no single caption.
  QTest::newRow("ListBox1") << "ListBox1" << QString() << "Arial" << 11 << false << false;
}

void WindowTest::textsAndFonts() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  QFETCH(QString, family);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  QFETCH(bool, italic);
  WindowFixture f;
  f.Show("");
  auto* control = f.window().findChild<QWidget*>(name);
  QVERIFY(control != nullptr);
  // The family is compared as it was requested; QFontInfo reports the font that was actually
  // matched, so size, bold and italic are checked on what is drawn.
  const QFont font = control->font();
  QCOMPARE(font.family(), family);
  const QFontInfo shown(font);
  QCOMPARE(shown.pixelSize(), pixels);
  QCOMPARE(shown.bold(), bold);
  QCOMPARE(shown.italic(), italic);
  if (text.isNull()) return;
  const auto* label = qobject_cast<QLabel*>(control);
  const auto* button = qobject_cast<QPushButton*>(control);
  // A control that has a text is read as a label if it is one, otherwise as a push button.
  QCOMPARE(label ? label->text() : button->text(), text);
  // The text is not cut off: a label's fits its box, a button's fits beside
  // the picture.
  const int room = label ? label->contentsRect().width() : button->width() - 16 - 4 - 6;
  QVERIFY2(control->fontMetrics().horizontalAdvance(text) <= room,
           qPrintable(QStringLiteral("%1 px > %2 px")
                          .arg(control->fontMetrics().horizontalAdvance(text))
                          .arg(room)));
  // One line in the control's font must also fit its height.
  QVERIFY(control->fontMetrics().height() <= control->height());
}

void WindowTest::windowIsFixedWithoutMaximiseBox() {
  WindowFixture f;
  qt::MainWindow& w = f.Show("");
  QCOMPARE(w.windowTitle(), QStringLiteral("Pirolan 1.0"));
  // Equal current, minimum and maximum sizes pin the window at 321 by 231 pixels.
  QCOMPARE(w.size(), QSize(321, 231));
  QCOMPARE(w.minimumSize(), QSize(321, 231));
  QCOMPARE(w.maximumSize(), QSize(321, 231));
  const Qt::WindowFlags flags = w.windowFlags();
  // Each of these four hints must be set, while the maximise hint below must be absent.
  for (const Qt::WindowType wanted : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
                                      Qt::WindowMinimizeButtonHint, Qt::WindowCloseButtonHint}) {
    QVERIFY(flags.testFlag(wanted));
  }
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(!f.controls().StatusBar1->isSizeGripEnabled());
  QCOMPARE(f.controls().StatusBar1Panel1->alignment(), Qt::AlignCenter);
  for (QLabel* panel : {f.controls().StatusBar1Panel0, f.controls().StatusBar1Panel1}) {
    QCOMPARE(panel->frameShape(), QFrame::Panel);
    QCOMPARE(panel->frameShadow(), QFrame::Sunken);
  }
  // The form's background is the palette's window colour, the toolkit's button face.
  QCOMPARE(w.palette().color(QPalette::Window), w.palette().color(QPalette::Button));
}

void WindowTest::buttonsAndMenuCarryTheirPictures() {
  WindowFixture f;
  qt::MainWindow& w = f.Open("");
  QList<QSize> sizes = w.windowIcon().availableSizes();
  // The sizes are sorted by width so the comparison does not depend on the order the icon lists
  // them in.
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  QCOMPARE(sizes,
           (QList<QSize>{
               {16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {72, 72}, {96, 96}, {128, 128}}));
  QCOMPARE(f.controls().Image1->pixmap().size(), QSize(32, 32));
  const QImage add = QImage(QStringLiteral(":/pictures/add.png"));
  const QImage del = QImage(QStringLiteral(":/pictures/delete.png"));
  QVERIFY(!add.isNull() && !del.isNull());
  struct Pictured {
    QIcon icon;
    QImage expected;
  };
  // Each button and its menu action must carry the same picture: the add picture for BitBtn1 and
  // Hinzufgen1, the delete picture for BitBtn2 and Lschen1.
  const Pictured pictured[] = {
      {f.controls().BitBtn1->icon(), add},
      {f.controls().Hinzufgen1->icon(), add},
      {f.controls().BitBtn2->icon(), del},
      {f.controls().Lschen1->icon(), del},
      {f.controls().BitBtn3->icon(), QImage(QStringLiteral(":/pictures/create.png"))},
  };
  for (const Pictured& p : pictured) {
    // Both sides are converted to ARGB32 so a format difference alone cannot fail the comparison.
    // Image equality also needs equal sizes, so each picture must be 16 by 16.
    QCOMPARE(p.icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
             p.expected.convertToFormat(QImage::Format_ARGB32));
  }
  // The pictures keep their transparency: the corners are see-through.
  QCOMPARE(qAlpha(add.pixel(0, 0)), 0);
  const QList<QAction*> items = f.controls().PopupMenu1->actions();
  QCOMPARE(items.size(), 2);
  QCOMPARE(items[0]->text(), QStringLiteral("Hinzufügen"));
  QCOMPARE(items[1]->text(), QStringLiteral("Löschen"));
}

void WindowTest::tabOrderAndNoDefaultButton() {
  WindowFixture f;
  f.Show("a\r\n");
  QList<QWidget*> order;
  QWidget* at = f.controls().ListBox1;
  // Walks the focus chain once round from the list and keeps only widgets that take Tab focus; the
  // loop ends when the chain returns to the list.
  do {
    if (at->focusPolicy() & Qt::TabFocus) order << at;
    at = at->nextInFocusChain();
  } while (at != f.controls().ListBox1);
  QCOMPARE(order, (QList<QWidget*>{f.controls().ListBox1, f.controls().BitBtn1,
                                   f.controls().BitBtn2, f.controls().BitBtn3}));
  for (QPushButton* b : {f.controls().BitBtn1, f.controls().BitBtn2, f.controls().BitBtn3}) {
    QVERIFY(!b->isDefault());
    // An ampersand in the text would make a mnemonic.
    QVERIFY(!b->text().contains(u'&'));  // no accelerators
  }
  for (QAction* a : f.controls().PopupMenu1->actions()) QVERIFY(!a->text().contains(u'&'));
}

void WindowTest::returnPressesTheFocusedButton() {
  // As on Windows: Enter clicks the button that has the focus, though none
  // is the window's default button.
  WindowFixture f;
  f.Show("http://a/\r\n");
  // BitBtn3's message box is answered with OK, and its text is checked below.
  f.modals.ThenOk();
  f.controls().BitBtn3->setFocus();
  // Return is sent to the focused button; no button is the default, so only the focused one can
  // react.
  QTest::keyClick(f.controls().BitBtn3, Qt::Key_Return);
  QVERIFY(f.modals.Done());
  QCOMPARE(f.modals.boxes.size(), std::size_t{1});
  QCOMPARE(f.modals.boxes[0].text, QStringLiteral("Ihre Startseite wurde gespeichert!"));
}

void WindowTest::opensCentredOnTheScreen() {
  WindowFixture f;
  qt::MainWindow& w = f.Show("");
  // availableGeometry leaves out panels and docks; the 1 px slack allows for halving odd
  // differences, for example when 321 is centred in an even width.
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  const QPoint off = w.geometry().center() - centre;
  QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
           qPrintable(QStringLiteral("window at %1,%2").arg(w.x()).arg(w.y())));
}

void WindowTest::firstStartShowsOneErrorBoxBeforeTheWindow() {
  WindowFixture f;
  // The answer is queued before Show because the box comes during start-up, before the window is
  // on screen.
  f.modals.ThenOk();
  f.Show(std::nullopt);
  QCOMPARE(f.modals.boxes.size(), std::size_t{1});
  const QString text = QString::fromStdString(
      "Datei " + f.ListFile() + " kann nicht geöffnet werden. " + SystemErrorText(2) + ".");
  // false: Form1 was not yet visible when the box came.
  QCOMPARE(f.modals.boxes[0], (SeenBox{"Pirolan 1.0", text, QMessageBox::Critical, {"OK"}, false}));
  QVERIFY(f.Rows().isEmpty());
  QCOMPARE(f.CountText(), QStringLiteral("0 Webseite(n)"));
  // The failed open must not create the list file.
  QVERIFY(!std::filesystem::exists(f.ListFile()));
  QCOMPARE(f.modals.unexpected, 0);
}

void WindowTest::unreadableListIsReportedAsKeptAside() {
  WindowFixture f;
  // A directory at the list's path makes reading fail; the box must name the same path with .bak
  // appended.
  std::filesystem::create_directory(f.ListFile());
  f.modals.ThenOk();
  f.Show(std::nullopt);
  QCOMPARE(f.modals.boxes.size(), std::size_t{1});
  QVERIFY2(f.modals.boxes[0].text.contains(
               QString::fromStdString("als \"" + f.ListFile() + ".bak\" gesichert.")),
           qPrintable(f.modals.boxes[0].text));
  QCOMPARE(f.modals.boxes[0].icon, QMessageBox::Critical);
}

void WindowTest::showsEntriesInFileOrderWithTheirCount() {
  WindowFixture f;
  // The byte \xFC must show as ü in the row, and a row holding only a space still counts, so the
  // count is 3.
  f.Show("http://b/\r\nhttp://m\xFCnchen.de/\r\n \r\n");
  QCOMPARE(f.Rows(), (QStringList{"http://b/", "http://münchen.de/", " "}));
  QCOMPARE(f.CountText(), QStringLiteral("3 Webseite(n)"));
  // After loading, nothing is selected in the view or in the form's ItemIndex.
  QCOMPARE(f.SelectedRow(), -1);
  QCOMPARE(f.window().form().ListBox1.ItemIndex, -1);
  QCOMPARE(f.modals.unexpected, 0);
}

void WindowTest::selectionFollowsClicksAndKeys() {
  WindowFixture f;
  qt::MainWindow& w = f.Show("a\r\nb\r\nc\r\n");
  f.ClickRow(1);
  QCOMPARE(w.form().ListBox1.ItemIndex, 1);
  // The form's ItemIndex must follow keyboard moves as well as clicks.
  QTest::keyClick(f.controls().ListBox1, Qt::Key_Down);
  QCOMPARE(w.form().ListBox1.ItemIndex, 2);
  QCOMPARE(f.SelectedRow(), 2);
  QTest::keyClick(f.controls().ListBox1, Qt::Key_Home);
  QCOMPARE(w.form().ListBox1.ItemIndex, 0);
  // Single selection: a second row replaces the first.
  f.ClickRow(2);
  QCOMPARE(f.controls().ListBox1->selectionModel()->selectedRows().size(), 1);
  QCOMPARE(w.form().ListBox1.ItemIndex, 2);
}

// As a list box takes the row nearest the pointer: below the rows, the last.
void WindowTest::clickBelowTheRowsSelectsTheLastRow() {
  struct Case {
    const char* name;
    const char* list;
    int selected;  // before the click, -1: nothing
    int after;
  };
  // Each case builds its own fixture, so one case's selection and file changes cannot reach the
  // next.
  for (const Case c :
       {Case{"nothing selected", "a\r\nb\r\nc\r\n", -1, 2},
        Case{"another row selected", "a\r\nb\r\nc\r\n", 0, 2}, Case{"no rows", "", -1, -1}}) {
    WindowFixture f;
    qt::MainWindow& w = f.Show(c.list);
    if (c.selected >= 0) f.ClickRow(c.selected);
    // -1 clicks below the rows.
    f.ClickRow(-1);
    QVERIFY2(f.SelectedRow() == c.after, c.name);
    QCOMPARE(w.form().ListBox1.ItemIndex, c.after);
    QVERIFY(f.controls().ListBox1->hasFocus());
    // With no rows nothing can be selected or deleted, so the rest of the case is skipped.
    if (c.after < 0) continue;
    QCOMPARE(f.controls().ListBox1->currentIndex().row(), c.after);
    // The Delete key then removes that row, as on Windows.
    QTest::keyClick(w.windowHandle(), Qt::Key_Delete);
    QCOMPARE(f.Rows(), (QStringList{"a", "b"}));
    QCOMPARE(QByteArray::fromStdString(ReadBytes(f.ListFile())), QByteArray("a\r\nb\r\n"));
  }
}

void WindowTest::rightClickOpensMenuWithoutChangingSelection() {
  struct Case {
    const char* name;
    int selected;  // -1: nothing
    int clicked;   // the row under the right click
  };
  // In every case the selection after the right click must equal the one before it, whether the
  // click lands on another row or below the rows.
  for (const Case c :
       {Case{"other row", 0, 2}, Case{"nothing selected", -1, 1}, Case{"below the rows", 1, -1}}) {
    WindowFixture f;
    qt::MainWindow& w = f.Show("a\r\nb\r\nc\r\n");
    if (c.selected >= 0) f.ClickRow(c.selected);
    f.ClickRow(c.clicked, Qt::RightButton);
    QMenu* menu = f.controls().PopupMenu1;
    // QTRY_VERIFY2 keeps retrying for a while, because the menu may open only after the click has
    // returned.
    QTRY_VERIFY2(menu->isVisible(), c.name);
    QCOMPARE(f.SelectedRow(), c.selected);
    QCOMPARE(w.form().ListBox1.ItemIndex, c.selected);
    // The menu is closed before the next case.
    menu->close();
  }
}

void WindowTest::menuDrawsFlatWithTintedSelection() {
  WindowFixture f;
  f.Show("a\r\n");
  f.ClickRow(-1, Qt::RightButton);
  QMenu* menu = f.controls().PopupMenu1;
  QTRY_VERIFY(menu->isVisible());
  // Tahoma at 11 px for the menu, unlike the Arial of the other controls.
  QCOMPARE(menu->font().family(), QStringLiteral("Tahoma"));
  QCOMPARE(QFontInfo(menu->font()).pixelSize(), 11);
  QAction* first = f.controls().Hinzufgen1;
  QAction* second = f.controls().Lschen1;
  // The active action is drawn as selected; grab renders the menu into an image for the pixel
  // checks.
  menu->setActiveAction(first);
  const QImage shot = menu->grab().toImage();
  const QRect sel = menu->actionGeometry(first);
  const QRect other = menu->actionGeometry(second);
  QVERIFY(sel.height() >= 22);
  const QPalette& pal = menu->palette();
  // Selection: a light tint of the highlight colour, framed in the highlight.
  const QColor fill = qt::FlatMenuStyle::SelectionFill(pal);
  // Three pixels in from the top right corner lies inside the fill; the item's top pixel row is
  // its frame and must be the highlight colour.
  QCOMPARE(QColor(shot.pixel(sel.right() - 3, sel.top() + 3)), fill);
  QCOMPARE(QColor(shot.pixel(sel.right() - 3, sel.top())), pal.color(QPalette::Highlight));
  // A grey level above 160 out of 255 keeps the fill light.
  QVERIFY(qGray(fill.rgb()) > 160);  // black text stays readable on it
  // Other items: button face, with the gradient picture column on the left.
  QCOMPARE(QColor(shot.pixel(other.right() - 3, other.top() + 2)), pal.color(QPalette::Button));
  const QColor left(shot.pixel(other.left(), other.top() + 1));
  // The column is kIconWidth wide; its leftmost pixel must be more than 10 grey levels lighter
  // than its rightmost.
  const QColor right(shot.pixel(other.left() + qt::FlatMenuStyle::kIconWidth - 1, other.top() + 1));
  QVERIFY2(qGray(left.rgb()) > qGray(right.rgb()) + 10,
           qPrintable(QStringLiteral("%1 vs %2").arg(left.name(), right.name())));
  // The text is drawn in the menu text colour right of the column.
  bool dark_text = false;
  // Only pixels exactly equal to WindowText count as text, so tinted or smoothed pixels do not
  // count.
  for (int x = other.left() + qt::FlatMenuStyle::kIconWidth; x < other.right(); ++x) {
    for (int y = other.top(); y <= other.bottom(); ++y) {
      if (QColor(shot.pixel(x, y)) == pal.color(QPalette::WindowText)) dark_text = true;
    }
  }
  QVERIFY(dark_text);
  menu->close();
}

void WindowTest::errorReportReleasesMouseCapture() {
  WindowFixture f;
  qt::MainWindow& w = f.Show("a\r\n");
  // With the file read-only, the save after the add fails, and the critical box is answered by the
  // second answer.
  f.MakeReadOnly(f.ListFile());
  QWidget* grabber_at_box = &w;
  QListView* list = f.controls().ListBox1;
  // First answer: fills the add dialog and makes the list grab the mouse, so the second answer can
  // see whether that grab is gone when the box appears.
  f.modals.Then([list](QWidget* dialog) {
    auto* edit = dialog->findChild<QWidget*>(QStringLiteral("Edit"));
    TypeText(edit, QStringLiteral("http://b/"));
    list->grabMouse();
    QCOMPARE(QWidget::mouseGrabber(), list);
    QTest::keyClick(edit, Qt::Key_Return);  // OK is the default button
  });
  f.modals.Then([&grabber_at_box](QWidget* box) {
    // Read while the box is up; the starting value &w fails the check below if this answer never
    // runs.
    grabber_at_box = QWidget::mouseGrabber();
    QTest::keyClick(box, Qt::Key_Return);
  });
  f.controls().BitBtn1->setFocus();
  // Space on the focused BitBtn1 clicks it, which opens the input dialog.
  QTest::keyClick(f.controls().BitBtn1, Qt::Key_Space);
  QVERIFY(f.modals.Done());
  QCOMPARE(grabber_at_box, nullptr);
  QCOMPARE(f.modals.boxes.size(), std::size_t{1});
  QCOMPARE(f.modals.boxes[0].icon, QMessageBox::Critical);
  // The added row stays on screen even though the save failed.
  QCOMPARE(f.Rows(), (QStringList{"a", "http://b/"}));
}

void WindowTest::millionEntriesLoadShowAndScroll() {
  constexpr int kRows = 1'000'000;
  WindowFixture f;
  qt::MainWindow& w = f.Show(NumberedEntries(kRows));
  QListView* list = f.controls().ListBox1;
  QCOMPARE(list->model()->rowCount(), kRows);
  QCOMPARE(f.CountText(), QStringLiteral("1000000 Webseite(n)"));
  list->scrollToBottom();
  const QModelIndex last = list->model()->index(kRows - 1, 0);
  // QTRY_VERIFY waits until the scroll has happened, so that the last row lies wholly inside the
  // viewport.
  QTRY_VERIFY(list->viewport()->rect().contains(list->visualRect(last)));
  // Hit testing at the row's centre must map back to the same index, even at the far end of a
  // million rows.
  QCOMPARE(list->indexAt(list->visualRect(last).center()), last);
  QCOMPARE(last.data().toString(), QStringLiteral("http://www.example.com/seite/999999"));
  f.ClickRow(kRows - 1);
  QCOMPARE(w.form().ListBox1.ItemIndex, kRows - 1);
  QTest::keyClick(list, Qt::Key_Home);
  QCOMPARE(w.form().ListBox1.ItemIndex, 0);
  // After Home has scrolled back to the top, the point (4, 3) lies in the first row.
  QCOMPARE(list->indexAt(QPoint(4, 3)).row(), 0);
}

// What a screen reader reads: the window as a frame with its title, the list
// by name, and the input dialog's field by the prompt that labels it.
void WindowTest::screenReadersFindTheWindowTheListAndTheField() {
  WindowFixture f;
  qt::MainWindow& w = f.Show("a\r\n");
  // Gets the interface that assistive tools use for the widget.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
  QVERIFY(window != nullptr);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Pirolan 1.0"));
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.controls().ListBox1);
  QVERIFY(list != nullptr);
  QCOMPARE(list->role(), QAccessible::List);
  QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Webseiten"));

  QString field_name;
  QStringList labels;
  f.modals.Then([&](QWidget* dialog) {
    auto* edit = dialog->findChild<QWidget*>(QStringLiteral("Edit"));
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(edit);
    field_name = field->text(QAccessible::Name);
    // Each widget that labels the field is collected by its accessible name.
    for (const auto& [label, relation] : field->relations(QAccessible::Label)) {
      labels << label->text(QAccessible::Name);
    }
    // Rejecting the dialog adds nothing, so no box follows.
    qobject_cast<QDialog*>(dialog)->reject();
  });
  // The click opens the input dialog that the queued answer inspects.
  QTest::mouseClick(f.controls().BitBtn1, Qt::LeftButton);
  QVERIFY(f.modals.Done());
  const QString prompt = QString::fromUtf8(
      "Bitte geben Sie hier die URL der Webseite ein die später auf ihrer Startseite erscheinen "
      "soll");
  QCOMPARE(field_name, prompt);
  QCOMPARE(labels, QStringList{prompt});
}

}  // namespace pirolan::test

// QTEST_MAIN creates the application object that widgets need and runs every test slot of
// WindowTest.
QTEST_MAIN(pirolan::test::WindowTest)
#include "window_test.moc"
