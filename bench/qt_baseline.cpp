// The start-up baseline for bench/startup.py: an empty Qt window of the main
// window's size, shown centred the same way, with nothing loaded.

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Baseline"));
  window.setFixedSize(321, 231);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           screen->availableGeometry()));
  }
  window.show();
  QApplication::exec();
  return 0;
}
