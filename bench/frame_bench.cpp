// The sites' frame checks must never hold the window up: a million entries in
// the real Linux window, with the network offline (every site fails at once)
// and slow (no site answers for seconds), against the same window that asks
// no site, in the same run. Timed: start-up, from the window's creation to
// its list drawn; a command (add), from the click to the list drawn; the
// window, a click on a row to the row and panel 0 drawn; and, offline,
// "Erstellen" to its box. A slow network may hold "Erstellen" by design (it
// waits a few seconds for the checks it started), so it is not timed there.
// The kinds take turns, each round in another order; medians of the rounds. Exits 1 when a
// ratio is over the limit.

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "ui_mainform.h"
#include "window_timing.h"

namespace {

using pirolan::CheckFailure;
using pirolan::FetchResult;
using pirolan::bench::Clock;
using pirolan::bench::Median;
using pirolan::bench::Ms;

constexpr int kRows = 1'000'000;
constexpr double kLimit = 1.1;

FetchResult Offline(const std::string& /*url*/, std::stop_token /*stop*/) {
  return {CheckFailure::NameNotFound, 0, {}};
}

// No answer for five seconds, unless the check is ended first.
FetchResult Slow(const std::string& /*url*/, std::stop_token stop) {
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < until && !stop.stop_requested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {CheckFailure::Timeout, 0, {}};
}

struct Kind {
  const char* name;
  pirolan::FrameChecker::Fetch fetch;
  bool create;  // "Erstellen" is timed
};

using Times = std::map<std::string, std::vector<double>>;

// One round of one kind: a window of its own over the same list.
bool Round(const Kind& kind, const std::string& bytes, Times& ms) {
  pirolan::test::WindowFixture f;
  f.fetch = kind.fetch;
  const auto start = Clock::now();
  f.Show(bytes);
  const pirolan::test::Controls& controls = f.controls();
  QListView* list = controls.ListBox1;
  pirolan::bench::Drawn(list);
  ms["start-up"].push_back(Ms(Clock::now() - start));
  const auto timed = [list](const std::function<void()>& action) {
    return pirolan::bench::TimedMs(list, action);
  };
  f.modals.ThenType(QStringLiteral("http://neu.example/"));
  ms["command: add"].push_back(
      timed([&controls] { QTest::mouseClick(controls.BitBtn1, Qt::LeftButton); }));
  ms["window: click a row"].push_back(timed([&f] { f.ClickRow(3); }));
  if (kind.create) {
    f.modals.ThenOk();
    ms["Erstellen"].push_back(
        timed([&controls] { QTest::mouseClick(controls.BitBtn3, Qt::LeftButton); }));
  }
  return f.modals.Done() && f.modals.unexpected == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // frame_bench [rounds]
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
  QApplication app(argc, argv);
  const std::string bytes = pirolan::test::NumberedEntries(kRows);
  const std::vector<Kind> kinds = {{"no checks (baseline)", {}, true},
                                   {"offline", Offline, true},
                                   {"slow network", Slow, false}};
  std::map<std::string, Times> ms;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const Kind& kind = kinds[(k + static_cast<std::size_t>(round)) % kinds.size()];
      if (!Round(kind, bytes, ms[kind.name])) {
        std::fprintf(stderr, "%s: a dialog went other than planned\n", kind.name);
        return 1;
      }
    }
  }

  std::printf("%-22s %-22s %10s %12s %7s   (%d entries, medians of %d)\n", "network", "measure",
              "median", "baseline", "ratio", kRows, rounds);
  bool within = true;
  const Times& baseline = ms[kinds[0].name];
  for (const Kind& kind : kinds) {
    for (const auto& [measure, values] : ms[kind.name]) {
      const double base = Median(baseline.at(measure));
      const double ratio = Median(values) / base;
      within = within && ratio <= kLimit;
      std::printf("%-22s %-22s %7.1f ms %9.1f ms %7.2f %s\n", kind.name, measure.c_str(),
                  Median(values), base, ratio, ratio <= kLimit ? "ok" : "OVER");
    }
  }
  return within ? 0 : 1;
}
