#include <cerrno>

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

Injected fault{};
posix::Calls real{};
bool installed = false;

bool Hit(Step step) { return fault.step == step && ++fault.seen == fault.occurrence; }

int Open(const char* path, int flags, mode_t mode) {
  if (Hit(Step::kCreate)) return errno = fault.error, -1;
  return real.open(path, flags, mode);
}

ssize_t Write(int fd, const void* buf, size_t n) {
  if (Hit(Step::kWrite)) {
    if (fault.short_write) {
      // The disk takes half, then is full: the next call fails.
      fault.short_write = false;
      ++fault.occurrence;
      return real.write(fd, buf, n / 2);
    }
    return errno = fault.error, -1;
  }
  return real.write(fd, buf, n);
}

int Fsync(int fd) {
  if (Hit(Step::kFlush)) return errno = fault.error, -1;
  return real.fsync(fd);
}

int Close(int fd) {
  if (Hit(Step::kClose)) {
    real.close(fd);
    return errno = fault.error, -1;
  }
  return real.close(fd);
}

int Rename(const char* from, const char* to) {
  if (Hit(Step::kRename)) return errno = fault.error, -1;
  return real.rename(from, to);
}

}  // namespace

void InjectFault(Step step, int occurrence, unsigned long error, bool short_write) {
  if (!installed) real = posix::SystemCalls();
  installed = true;
  fault = {step, occurrence, static_cast<int>(error), short_write, 0};
  posix::SystemCalls() = {Open, Write, Fsync, Close, Rename};
}

void ClearFault() {
  if (installed) posix::SystemCalls() = real;
}

}  // namespace pirolan::test
