#pragma once

#include <windows.h>

namespace pirolan::win32 {

// The system calls the file layer saves through. Tests replace entries to
// make a chosen step fail; the program never changes them.
struct FileCalls {
  HANDLE(WINAPI* create)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
  BOOL(WINAPI* write)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
  BOOL(WINAPI* flush)(HANDLE);
  BOOL(WINAPI* close)(HANDLE);
  BOOL(WINAPI* move)(LPCWSTR, LPCWSTR, DWORD);
  // SetEndOfFile, once to make room for a file rewritten in place, once to
  // cut it to its size.
  BOOL(WINAPI* reserve)(HANDLE);
  BOOL(WINAPI* cut)(HANDLE);
};

FileCalls& Files();

}  // namespace pirolan::win32
