// The Linux program's entry: the application object, the main window, the
// event loop. The window's files live beside the executable, wherever it is
// when a command runs, or in the user's data folder once it is installed.

#include <QApplication>
#include <QIcon>

#include "main_window.h"
#include "pirolan/filesdir.h"
#include "translation.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  pirolan::qt::InstallGermanTranslation(app);
  // The title names every box; it is not set as Qt's display name, which Qt
  // would append to the input dialog's own caption.
  QApplication::setApplicationName(QStringLiteral("pirolan"));
  QGuiApplication::setDesktopFileName(QStringLiteral("pirolan"));
  QApplication::setWindowIcon(pirolan::qt::GlobeIcon());

  pirolan::qt::MainWindow window(&pirolan::FilesDirectory);
  window.ShowCentred();
  QApplication::exec();
  return 0;
}
