// The list as the keyboard and long entries meet it: where the focus shows,
// how a long entry ends, and the context menu from the keyboard.

#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <cmath>

#include "fixture.h"

namespace pirolan::test {
namespace {

// A change a person sees at a glance, not a shade.
bool Visible(QRgb a, QRgb b) {
  const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))});
  return most >= 48;
}

QImage Shot(QListView* list) { return list->viewport()->grab().toImage(); }

// A side of a rectangle: its outer pixel line, from a corner, and the way in.
struct Side {
  const char* name;
  QPoint from, step, inward;
  int length;
};

std::array<Side, 4> SidesOf(const QRect& r) {
  return {{
      {"top", r.topLeft(), {1, 0}, {0, 1}, r.width()},
      {"bottom", r.bottomLeft(), {1, 0}, {0, -1}, r.width()},
      {"left", r.topLeft(), {0, 1}, {1, 0}, r.height()},
      {"right", r.topRight(), {0, 1}, {-1, 0}, r.height()},
  }};
}

// Whether each side of the rectangle got a visible line along at least half
// its length, in one of its outer two pixel lines: a pixel that changed and
// stands out from its outward neighbour (a frame the colour of what lies
// beyond it would not show).
QString FrameProblems(const QImage& before, const QImage& after, const QRect& framed) {
  const QRect r = framed & after.rect();  // what shows of it
  const auto line = [&](QPoint p, QPoint outward) {
    const bool stands_out =
        !after.rect().contains(p + outward) || Visible(after.pixel(p), after.pixel(p + outward));
    return Visible(before.pixel(p), after.pixel(p)) && stands_out;
  };
  QStringList problems;
  for (const Side& s : SidesOf(r)) {
    int marked = 0;
    for (int i = 0; i < s.length; ++i) {
      const QPoint p = s.from + s.step * i;
      if (line(p, -s.inward) || line(p + s.inward, -s.inward)) ++marked;
    }
    if (marked * 2 < s.length)
      problems << QStringLiteral("%1 %2/%3").arg(s.name).arg(marked).arg(s.length);
  }
  return problems.join(QStringLiteral(", "));
}

// WCAG 2's relative luminance of an sRGB colour, and the contrast ratio of two.
double Luminance(QRgb c) {
  const auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether each side of the rectangle is marked along at least half its
// length, in one of its outer two pixel lines, in colours of at least this
// contrast against the background; and the highest contrast seen on each side.
QString MarkProblems(const QImage& shot, const QRect& framed, QRgb background, double wanted) {
  QStringList problems;
  for (const Side& s : SidesOf(framed & shot.rect())) {
    int marked = 0;
    double best = 1;
    for (int i = 0; i < s.length; ++i) {
      const QPoint p = s.from + s.step * i;
      const double c = std::max(Contrast(shot.pixel(p), background),
                                Contrast(shot.pixel(p + s.inward), background));
      best = std::max(best, c);
      if (c >= wanted) ++marked;
    }
    if (marked * 2 < s.length) {
      problems << QStringLiteral("%1 %2/%3 (at most %4:1)")
                      .arg(s.name)
                      .arg(marked)
                      .arg(s.length)
                      .arg(best, 0, 'f', 2);
    }
  }
  return problems.join(QStringLiteral(", "));
}

}  // namespace

class ListTest : public QObject {
  Q_OBJECT

 private slots:
  void tabbingInFramesTheCurrentRow_data();
  void tabbingInFramesTheCurrentRow();
  void longEntriesEndInAnEllipsisWithoutSidewaysScrolling();
  void contextMenuFromTheKeyboardKeepsTheSelection_data();
  void contextMenuFromTheKeyboardKeepsTheSelection();
};

void ListTest::tabbingInFramesTheCurrentRow_data() {
  QTest::addColumn<QByteArray>("list");
  QTest::addColumn<int>("selected");  // -1: nothing
  QTest::addColumn<int>("framed");    // the row that shows the focus
  QTest::newRow("nothing selected") << QByteArray("a\r\nb\r\n") << -1 << 0;
  QTest::newRow("a row selected") << QByteArray("a\r\nb\r\nc\r\n") << 1 << 1;
  QTest::newRow("a long entry selected")
      << QByteArray("a\r\nhttp://" + QByteArray(248, 'l') + "\r\n") << 1 << 1;
  // As an empty list box does: the first row's place.
  QTest::newRow("empty list") << QByteArray() << -1 << 0;
}

void ListTest::tabbingInFramesTheCurrentRow() {
  QFETCH(QByteArray, list);
  QFETCH(int, selected);
  QFETCH(int, framed);
  QRect first;  // the first row's place, in a list with one entry
  {
    WindowFixture sample;
    sample.Show("x\r\n");
    const QListView* view = sample.controls().ListBox1;
    first = view->visualRect(view->model()->index(0, 0));
  }

  WindowFixture f;
  qt::MainWindow& w = f.Show(list.toStdString());
  QListView* view = f.controls().ListBox1;
  if (selected >= 0) f.ClickRow(selected);
  f.controls().BitBtn3->setFocus();
  QTRY_VERIFY(f.controls().BitBtn3->hasFocus());
  const QImage away = Shot(view);
  QTest::keyClick(w.windowHandle(), Qt::Key_Tab);  // from the last button round to the list
  QTRY_VERIFY(view->hasFocus());
  const QImage in = Shot(view);
  QCOMPARE(f.SelectedRow(), selected);

  const QRect row = list.isEmpty() ? first : view->visualRect(view->model()->index(framed, 0));
  QCOMPARE(row.topLeft(), first.topLeft() + QPoint(0, framed * first.height()));
  const QString problems = FrameProblems(away, in, row);
  QVERIFY2(problems.isEmpty(), qPrintable("no visible frame: " + problems));
  // On the list's background the frame is a part of the control one must
  // see: WCAG asks 3:1 of it. (A selected row's background is the highlight.)
  if (selected < 0) {
    const QString faint = MarkProblems(in, row, view->palette().color(QPalette::Base).rgb(), 3.0);
    QVERIFY2(faint.isEmpty(), qPrintable("focus mark: " + faint));
  }
  // Nothing else changes.
  for (int y = 0; y < in.height(); ++y) {
    for (int x = 0; x < in.width(); ++x) {
      if (row.contains(x, y)) continue;
      QVERIFY2(away.pixel(x, y) == in.pixel(x, y),
               qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
  }
  // The frame stays when the focus came by mouse: rows in item views show
  // it either way.
  w.setAttribute(Qt::WA_KeyboardFocusChange, false);
  QCOMPARE(Shot(view), in);
}

void ListTest::longEntriesEndInAnEllipsisWithoutSidewaysScrolling() {
  // 255 characters each; tall letters, so a cut-off end would show their stems.
  const std::string longest = "http://" + std::string(248, 'l');
  std::string bytes = "http://a/\r\n";
  for (int i = 0; i < 11; ++i) bytes += longest + "\r\n";
  WindowFixture f;
  f.Show(bytes);
  QListView* list = f.controls().ListBox1;
  QCOMPARE(f.Rows().at(1).size(), 255);

  QVERIFY(!list->horizontalScrollBar()->isVisible());
  QCOMPARE(list->horizontalScrollBar()->maximum(), 0);  // nothing to scroll to, not even by key
  // The rows have the whole box: nine full rows show, as with short entries.
  QCOMPARE(list->viewport()->height(), list->height() - 2 * list->frameWidth());
  int full = 0;
  for (int r = 0; r < list->model()->rowCount(); ++r) {
    const QRect row = list->visualRect(list->model()->index(r, 0));
    if (row.top() >= 0 && row.bottom() < list->viewport()->height()) ++full;
  }
  QCOMPARE(full,
           list->viewport()->height() / list->visualRect(list->model()->index(0, 0)).height());
  QCOMPARE(full, 9);

  // The row is as wide as the box (so a frame around it closes on the
  // right), and its text ends in "…" there: beyond the last stems only dots
  // on the base line.
  const QRect row = list->visualRect(list->model()->index(1, 0));
  QCOMPARE(row.width(), list->viewport()->width());
  const QImage shot = Shot(list);
  const QRect seen = row & shot.rect();
  const auto ink = [&shot](int x, int y) { return qGray(shot.pixel(x, y)) < 128; };
  int right = -1;
  for (int x = seen.left(); x <= seen.right(); ++x) {
    for (int y = seen.top(); y <= seen.bottom(); ++y) {
      if (ink(x, y)) right = x;
    }
  }
  QVERIFY2(right > seen.right() - 16, qPrintable(QStringLiteral("text ends at %1").arg(right)));
  for (int x = right - 5; x <= right; ++x) {
    for (int y = seen.top(); y < seen.top() + seen.height() / 2; ++y) {
      QVERIFY2(!ink(x, y),
               qPrintable(QStringLiteral("a stem at %1,%2, not an ellipsis").arg(x).arg(y)));
    }
  }
}

void ListTest::contextMenuFromTheKeyboardKeepsTheSelection_data() {
  QTest::addColumn<bool>("shift_f10");  // false: the Menu key
  QTest::addColumn<int>("selected");
  for (const bool shift_f10 : {false, true}) {
    const char* key = shift_f10 ? "Shift+F10" : "Menu key";
    QTest::addRow("%s, nothing selected", key) << shift_f10 << -1;
    QTest::addRow("%s, a row selected", key) << shift_f10 << 2;
  }
}

void ListTest::contextMenuFromTheKeyboardKeepsTheSelection() {
  QFETCH(bool, shift_f10);
  QFETCH(int, selected);
  WindowFixture f;
  qt::MainWindow& w = f.Show("a\r\nb\r\nc\r\n");
  QListView* list = f.controls().ListBox1;
  if (selected >= 0) f.ClickRow(selected);
  list->setFocus();
  QTRY_VERIFY(list->hasFocus());
  if (shift_f10) {
    QTest::keyClick(w.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
  } else {
    // The window system turns the Menu key into this request to the window.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(w.windowHandle(), &request);
  }
  QMenu* menu = f.controls().PopupMenu1;
  QTRY_VERIFY(menu->isVisible());
  QCOMPARE(f.SelectedRow(), selected);
  QCOMPARE(w.form().ListBox1.ItemIndex, selected);
  // It opens at the current row.
  const QRect current = list->visualRect(list->currentIndex());
  QCOMPARE(menu->pos(), list->viewport()->mapToGlobal(current.center()));
  menu->close();
}

}  // namespace pirolan::test

QTEST_MAIN(pirolan::test::ListTest)
#include "list_test.moc"
