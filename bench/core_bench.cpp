// Load, save and start page against the plain system calls that move the
// same bytes: one read, or one write plus the same flush to disk. A move or
// an edit of one entry against the save of the whole list that follows it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "pirolan/pagelist.h"
#include "pirolan/startpage.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Dir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("pirolan-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Entries of typical address length (about 50 bytes).
pirolan::StringList MakeList(std::size_t n) {
  pirolan::StringList list;
  char buf[96];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "https://www.beispiel-%zu.de/nachrichten/seite-%zu.html",
                  i % 977, i);
    list.Add(buf);
  }
  return list;
}

std::string ListFile(std::size_t n) {
  const std::string path = (Dir() / ("list-" + std::to_string(n) + ".txt")).string();
  if (!fs::exists(path)) pirolan::SaveList(path, MakeList(n));
  return path;
}

std::size_t Entries(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0));
}

void RawRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string data(static_cast<std::size_t>(fs::file_size(path)), '\0');
  const ssize_t n = ::read(fd, data.data(), data.size());
  ::close(fd);
  benchmark::DoNotOptimize(n);
  benchmark::DoNotOptimize(data.data());
}

void RawWriteFlush(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  ::fsync(fd);
  ::close(fd);
  benchmark::DoNotOptimize(n);
}

void BM_Load(benchmark::State& state) {
  const std::string path = ListFile(Entries(state));
  for (auto _ : state) {
    pirolan::StringList list;
    pirolan::LoadList(path, list);
    benchmark::DoNotOptimize(list.Count());
  }
}

void BM_Load_RawRead(benchmark::State& state) {
  const std::string path = ListFile(Entries(state));
  for (auto _ : state) RawRead(path);
}

void BM_Save(benchmark::State& state) {
  const pirolan::StringList list = MakeList(Entries(state));
  const std::string path = (Dir() / "save.txt").string();
  for (auto _ : state) pirolan::SaveList(path, list);
}

void BM_Save_RawWriteFlush(benchmark::State& state) {
  const std::string bytes = MakeList(Entries(state)).Text();
  const std::string path = (Dir() / "raw-save.txt").string();
  for (auto _ : state) RawWriteFlush(path, bytes);
}

// The farthest move: the first entry to the end, then back.
void BM_Move(benchmark::State& state) {
  pirolan::StringList list = MakeList(Entries(state));
  const std::size_t last = list.Count() - 1;
  bool back = false;
  for (auto _ : state) {
    list.Move(back ? last : 0, back ? 0 : last);
    back = !back;
  }
  benchmark::DoNotOptimize(list[0].data());
}

// A longer text goes to the buffer's end, a shorter one over the old text;
// the bytes left behind are compacted now and then.
void BM_Replace(benchmark::State& state) {
  pirolan::StringList list = MakeList(Entries(state));
  const std::string longer =
      "https://www.beispiel.de/eine/deutlich/laengere/adresse/als/vorher.html";
  const std::string shorter = "https://www.beispiel.de/";
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t row = (i * 7919) % list.Count();
    list.Replace(row, i % 2 == 0 ? longer : shorter);
    ++i;
  }
  benchmark::DoNotOptimize(list[0].data());
}

void BM_Move_Save(benchmark::State& state) { BM_Save(state); }
void BM_Replace_Save(benchmark::State& state) { BM_Save(state); }

void BM_StartPage(benchmark::State& state) {
  const pirolan::StringList list = MakeList(Entries(state));
  const std::string path = (Dir() / "prl.htm").string();
  for (auto _ : state) pirolan::WriteStartPage(path, pirolan::BuildStartPage(list));
}

void BM_StartPage_RawWriteFlush(benchmark::State& state) {
  const pirolan::StringList list = MakeList(Entries(state));
  const pirolan::StartPageLines lines = pirolan::BuildStartPage(list);
  std::string bytes;
  for (std::size_t i = 0; i < lines.Count(); ++i) bytes += lines[i] + "\r\n";
  const std::string path = (Dir() / "raw-prl.htm").string();
  for (auto _ : state) RawWriteFlush(path, bytes);
}

#define PIROLAN_SIZES ->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Load) PIROLAN_SIZES;
BENCHMARK(BM_Load_RawRead) PIROLAN_SIZES;
BENCHMARK(BM_Save) PIROLAN_SIZES;
BENCHMARK(BM_Save_RawWriteFlush) PIROLAN_SIZES;
BENCHMARK(BM_Move) PIROLAN_SIZES;
BENCHMARK(BM_Move_Save) PIROLAN_SIZES;
BENCHMARK(BM_Replace) PIROLAN_SIZES;
BENCHMARK(BM_Replace_Save) PIROLAN_SIZES;
BENCHMARK(BM_StartPage) PIROLAN_SIZES;
BENCHMARK(BM_StartPage_RawWriteFlush) PIROLAN_SIZES;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(Dir());
  return 0;
}
