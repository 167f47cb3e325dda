#include <cerrno>

#include <array>
#include <cstddef>

#include "faults.h"
#include "pirolan/posix_calls.h"

namespace pirolan::test {
namespace {

struct Injected {
  Step step;
  int occurrence;
  int error;
  bool short_write;
  int seen;
};

// Two at a time: one that sends the save another way, one that stops it there.
std::array<Injected, 2> faults{};
std::size_t count = 0;
Injected* fault = nullptr;  // the one that hit
posix::Calls real{};
bool installed = false;

// Each fault counts the calls of its step on its own.
bool Hit(Step step) {
  fault = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    Injected& f = faults[i];
    if (f.step == step && ++f.seen == f.occurrence && fault == nullptr) fault = &f;
  }
  return fault != nullptr;
}

int Open(const char* path, int flags, mode_t mode) {
  if (Hit(Step::kCreate)) return errno = fault->error, -1;
  return real.open(path, flags, mode);
}

ssize_t Write(int fd, const void* buf, size_t n) {
  if (Hit(Step::kWrite)) {
    if (fault->short_write) {
      // The disk takes half, then is full: the next call fails.
      fault->short_write = false;
      ++fault->occurrence;
      return real.write(fd, buf, n / 2);
    }
    return errno = fault->error, -1;
  }
  return real.write(fd, buf, n);
}

int Fsync(int fd) {
  if (Hit(Step::kFlush)) return errno = fault->error, -1;
  return real.fsync(fd);
}

int Close(int fd) {
  if (Hit(Step::kClose)) {
    real.close(fd);
    return errno = fault->error, -1;
  }
  return real.close(fd);
}

int Rename(const char* from, const char* to) {
  if (Hit(Step::kRename)) return errno = fault->error, -1;
  return real.rename(from, to);
}

}  // namespace

void InjectFault(Step step, int occurrence, unsigned long error, bool short_write) {
  if (!installed) real = posix::SystemCalls();
  installed = true;
  if (count < faults.size())
    faults[count++] = {step, occurrence, static_cast<int>(error), short_write, 0};
  posix::SystemCalls() = {Open, Write, Fsync, Close, Rename};
}

void ClearFaults() {
  count = 0;
  if (installed) posix::SystemCalls() = real;
}

}  // namespace pirolan::test
