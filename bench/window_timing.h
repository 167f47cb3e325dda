#pragma once

// Timing the Linux window as its user sees it: from an action to its list
// drawn again; medians of rounds.

#include <QCoreApplication>
#include <QListView>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace pirolan::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The view lays its rows out again on the next turn of the event loop.
inline void Drawn(QListView* list) {
  QCoreApplication::processEvents();
  list->viewport()->repaint();
}

// Milliseconds from the action's start to the list drawn.
inline double TimedMs(QListView* list, const std::function<void()>& action) {
  const auto start = Clock::now();
  action();
  Drawn(list);
  return Ms(Clock::now() - start);
}

}  // namespace pirolan::bench
