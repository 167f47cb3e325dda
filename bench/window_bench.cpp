// A million entries in the real Linux window: an entry moved by Alt+Down and
// by a drag, and edited with F2 and the dialog, each timed from the key,
// the drop or the button to the list drawn again, against adding an entry
// (the same save of the whole list, the same dialog) in the same run. The
// kinds take turns round by round, so the machine's drift hits all alike;
// medians of the rounds.

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "window_timing.h"

using pirolan::bench::Clock;
using pirolan::bench::Drawn;
using pirolan::bench::Median;
using pirolan::bench::Ms;

int main(int argc, char** argv) {
  // The minimal platform runs Qt's own drag; the offscreen one drops it at once.
  qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
  QApplication app(argc, argv);
  constexpr int kRows = 1'000'000;
  constexpr int kRounds = 7;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(kRows) * 40);
  for (int i = 0; i < kRows; ++i) {
    bytes += "http://www.example.com/seite/" + std::to_string(i) + "\r\n";
  }
  pirolan::test::WindowFixture f;
  f.Show(bytes);
  const pirolan::test::Controls& controls = f.controls();
  QListView* list = controls.ListBox1;
  const auto timed = [list](const std::function<void()>& action) {
    return pirolan::bench::TimedMs(list, action);
  };

  std::map<std::string, std::vector<double>> ms;
  for (int round = 0; round < kRounds; ++round) {
    list->scrollToTop();
    f.modals.ThenType(QStringLiteral("http://neu/"));
    ms["add (baseline)"].push_back(
        timed([&controls] { QTest::mouseClick(controls.BitBtn1, Qt::LeftButton); }));

    f.ClickRow(0);
    ms["move: Alt+Down"].push_back(timed([&f] { f.PressKeys(QStringLiteral("Alt+Down")); }));

    const pirolan::test::Dragged dragged = f.DragRow(0, 9);
    const auto start = Clock::now();
    Drawn(list);
    ms["move: drag, from the drop"].push_back(Ms(dragged.drop + (Clock::now() - start)));

    f.ClickRow(1);
    f.modals.ThenEdit(QStringLiteral("http://www.example.com/bearbeitet/%1").arg(round));
    ms["edit: F2"].push_back(timed([&f] { f.PressKeys(QStringLiteral("F2")); }));
  }
  if (!f.modals.Done() || f.modals.unexpected != 0 || !f.modals.boxes.empty()) {
    std::fprintf(stderr, "a dialog went other than planned\n");
    return 1;
  }

  const double baseline = Median(ms["add (baseline)"]);
  std::printf("%-28s %10s %8s   (%d entries, medians of %d)\n", "measure", "median", "ratio", kRows,
              kRounds);
  for (const auto& [name, values] : ms) {
    const double median = Median(values);
    std::printf("%-28s %7.1f ms %8.2f\n", name.c_str(), median, median / baseline);
  }
  return 0;
}
