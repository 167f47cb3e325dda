// The frame checks in the Linux window: a mark at the end of a row whose
// site refuses frames, its reason for screen readers, and the selected
// entry's verdict in panel 0. The suite runs at 1x and at 2x scale.

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QTest>

#include "fixture.h"
#include "ui_mainform.h"

namespace pirolan::test {
namespace {

const std::string kLongPolicy =
    "frame-ancestors https://a.example https://b.example "
    "https://c.example https://d.example";

// Sites answered from their names.
FetchResult FakeSite(const std::string& url, std::stop_token) {
  if (url.find("deny") != std::string::npos) {
    return {CheckFailure::None, 200, {{"X-Frame-Options", "DENY"}}};
  }
  if (url.find("policy") != std::string::npos) {
    return {CheckFailure::None, 200, {{"Content-Security-Policy", kLongPolicy}}};
  }
  return {CheckFailure::None, 200, {}};
}

// How many pixels of the area differ from the colour, and the rows they span.
struct Ink {
  int pixels = 0;
  int top = 0;
  int bottom = 0;
};

Ink InkIn(const QImage& image, const QRect& area, QRgb background) {
  Ink ink{0, area.bottom() + 1, area.top()};
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) == background) continue;
      ++ink.pixels;
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink;
}

}  // namespace

class FrameTest : public QObject {
  Q_OBJECT

 private slots:
  void marksTheRowsOfRefusedSitesAtTheirEnd();
  void screenReadersHearWhy();
  void panel0TellsTheSelectedVerdict();
};

void FrameTest::marksTheRowsOfRefusedSitesAtTheirEnd() {
  WindowFixture f;
  f.fetch = FakeSite;
  qt::MainWindow& w = f.Show("http://deny.example/\r\nhttp://shown.example/\r\n");
  QTRY_VERIFY(w.form().ListBox1Marked(0));
  QListView* list = f.controls().ListBox1;
  // The focused row's frame is ink too: the focus goes to a button.
  f.controls().BitBtn1->setFocus();
  QTest::qWait(50);
  const QImage image = list->viewport()->grab().toImage();
  const qreal scale = image.devicePixelRatio();
  const QRgb base = list->palette().color(QPalette::Base).rgb();
  const auto end_of = [&](int row) {
    const QRect r = list->visualRect(list->model()->index(row, 0));
    const QRect end(r.right() - r.height(), r.top(), r.height(), r.height());
    return QRect((end.topLeft() * scale), end.size() * scale);
  };
  const Ink marked = InkIn(image, end_of(0), base);
  QVERIFY2(marked.pixels > 0, "the refused site's mark");
  QCOMPARE(InkIn(image, end_of(1), base).pixels, 0);
  // As tall as a capital letter of the list's font, at any scale.
  const int ascent = qRound(list->fontMetrics().ascent() * scale);
  QVERIFY2(std::abs((marked.bottom - marked.top) - ascent) <= qCeil(2 * scale),
           qPrintable(QStringLiteral("mark %1 px high, ascent %2 px")
                          .arg(marked.bottom - marked.top)
                          .arg(ascent)));
}

void FrameTest::screenReadersHearWhy() {
  WindowFixture f;
  f.fetch = FakeSite;
  qt::MainWindow& w = f.Show("http://deny.example/\r\nhttp://shown.example/\r\n");
  QTRY_VERIFY(w.form().ListBox1Marked(0));
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.controls().ListBox1);
  QVERIFY(list != nullptr);
  QAccessibleTableInterface* table = list->tableInterface();
  QVERIFY(table != nullptr);
  QAccessibleInterface* refused = table->cellAt(0, 0);
  QAccessibleInterface* shown = table->cellAt(1, 0);
  QVERIFY(refused != nullptr && shown != nullptr);
  // The row's name stays the entry; why it is marked is its description.
  QCOMPARE(refused->text(QAccessible::Name), QStringLiteral("http://deny.example/"));
  QCOMPARE(refused->text(QAccessible::Description),
           QStringLiteral("Lässt sich nicht einbetten (X-Frame-Options: DENY)"));
  QCOMPARE(shown->text(QAccessible::Name), QStringLiteral("http://shown.example/"));
  QCOMPARE(shown->text(QAccessible::Description), QString());
}

void FrameTest::panel0TellsTheSelectedVerdict() {
  WindowFixture f;
  f.fetch = FakeSite;
  qt::MainWindow& w =
      f.Show("http://deny.example/\r\nhttp://policy.example/\r\nhttp://shown.example/\r\n");
  QTRY_VERIFY(w.form().ListBox1Marked(1));
  QLabel* panel = f.controls().StatusBar1Panel0;
  QCOMPARE(panel->text(), QString());
  f.ClickRow(0);
  const QString deny = QStringLiteral("Lässt sich nicht einbetten (X-Frame-Options: DENY)");
  QCOMPARE(panel->accessibleName(), deny);
  // Longer than the panel: cut with "…", whole in the tooltip and for screen readers.
  f.ClickRow(1);
  const QString policy = QStringLiteral("Lässt sich nicht einbetten (Content-Security-Policy: ") +
                         QString::fromStdString(kLongPolicy) + ")";
  QCOMPARE(panel->accessibleName(), policy);
  QCOMPARE(panel->toolTip(), policy);
  QVERIFY(panel->text().endsWith(QChar(0x2026)));
  QVERIFY(policy.startsWith(panel->text().chopped(1)));
  QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width());
  // One that fits has no tooltip.
  f.ClickRow(2);
  QTRY_COMPARE(panel->text(), QStringLiteral("Lässt sich einbetten"));
  QCOMPARE(panel->toolTip(), QString());
  QCOMPARE(panel->accessibleName(), QStringLiteral("Lässt sich einbetten"));
}

}  // namespace pirolan::test

QTEST_MAIN(pirolan::test::FrameTest)
#include "frame_test.moc"
