#include <windows.h>

#include "faults.h"
#include "win32_file_calls.h"

namespace pirolan::test {
namespace {

Injections injections;
Injected* fault = nullptr;  // the one the current call meets
win32::FileCalls real{};
bool installed = false;

bool Hit(Step step) {
  fault = injections.Hit(step);
  return fault != nullptr;
}

template <class Result>
Result Fail(Result result) {
  ::SetLastError(fault->error);
  return result;
}

HANDLE WINAPI Create(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                     DWORD disposition, DWORD flags, HANDLE templ) {
  if (Hit(Step::kCreate)) return Fail(INVALID_HANDLE_VALUE);
  return real.create(path, access, share, security, disposition, flags, templ);
}

BOOL WINAPI Write(HANDLE file, LPCVOID buf, DWORD n, LPDWORD written, LPOVERLAPPED overlapped) {
  if (Hit(Step::kWrite)) {
    if (fault->short_write) {
      // The disk takes half, then is full: the next call fails.
      fault->short_write = false;
      ++fault->occurrence;
      return real.write(file, buf, n / 2, written, overlapped);
    }
    return Fail(FALSE);
  }
  return real.write(file, buf, n, written, overlapped);
}

BOOL WINAPI Flush(HANDLE file) {
  if (Hit(Step::kFlush)) return Fail(FALSE);
  return real.flush(file);
}

BOOL WINAPI Close(HANDLE file) {
  if (Hit(Step::kClose)) {
    real.close(file);
    return Fail(FALSE);
  }
  return real.close(file);
}

BOOL WINAPI Move(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (Hit(Step::kRename)) return Fail(FALSE);
  return real.move(from, to, flags);
}

BOOL WINAPI Reserve(HANDLE file) {
  if (Hit(Step::kReserve)) return Fail(FALSE);
  return real.reserve(file);
}

BOOL WINAPI Cut(HANDLE file) {
  if (Hit(Step::kCut)) return Fail(FALSE);
  return real.cut(file);
}

}  // namespace

void InjectFault(Step step, int occurrence, unsigned long error, bool short_write) {
  if (!installed) real = win32::Files();
  installed = true;
  injections.Add({step, occurrence, error, short_write, 0});
  win32::Files() = {Create, Write, Flush, Close, Move, Reserve, Cut};
}

void ClearFaults() {
  injections.Clear();
  if (installed) win32::Files() = real;
}

}  // namespace pirolan::test
