// The Windows program's entry: creates Form1 and runs the event loop until
// the window is closed.

#include <windows.h>
#undef MessageBox

#include <exception>

#include "main_window.h"
#include "pirolan/error.h"
#include "pirolan/filesdir.h"
#include "pirolan/wide.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  try {
    pirolan::win32::MainWindow window(instance, &pirolan::FilesDirectory);
    window.Show(show_command);
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (window.TranslateDialogMessage(msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  } catch (const std::exception& e) {
    ::MessageBoxW(nullptr, pirolan::win32::Wide(pirolan::MessageOf(e)).c_str(),
                  pirolan::win32::Wide(pirolan::kApplicationTitle).c_str(), MB_OK | MB_ICONSTOP);
  }
  return 0;
}
