// Qt's own texts in the window are German whatever the locale, as the
// program's are: the input field's context menu, under an English locale.

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "fixture.h"
#include "translation.h"

namespace pirolan::test {

class GermanTest : public QObject {
  Q_OBJECT

 private slots:
  void fieldContextMenuIsGerman();
};

// The menu the field opens on a right click, as the user sees it.
QStringList FieldMenuTexts(QLineEdit* edit) {
  QStringList texts;
  QTimer::singleShot(0, [&texts] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts << action->text();
    }
    menu->close();
  });
  QTest::mouseClick(edit, Qt::RightButton);  // returns once the menu is closed
  return texts;
}

void GermanTest::fieldContextMenuIsGerman() {
  QVERIFY2(qt::InstallGermanTranslation(*QCoreApplication::instance()),
           "Qt's German translation is missing (qt6-translations-l10n)");
  WindowFixture f;
  f.Show("");
  QStringList texts;
  f.modals.Then([&texts](QWidget* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit"));
    QVERIFY(edit != nullptr);
    texts = FieldMenuTexts(edit);
    dialog->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
  });
  QTest::mouseClick(f.controls().BitBtn1, Qt::LeftButton);
  QVERIFY(f.modals.Done());
  const QStringList german = {
      QStringLiteral("&Rückgängig\tStrg+Z"),    QStringLiteral("Wieder&herstellen\tStrg+Y"),
      QStringLiteral("&Ausschneiden\tStrg+X"),  QStringLiteral("&Kopieren\tStrg+C"),
      QStringLiteral("Einf&ügen\tStrg+V"),      QStringLiteral("Löschen"),
      QStringLiteral("Alles auswählen\tStrg+A")};
  QCOMPARE(texts, german);
}

}  // namespace pirolan::test

int main(int argc, char* argv[]) {
  // An English locale, so only the program can make Qt's texts German.
  qputenv("LANG", "C");
  qputenv("LANGUAGE", "en");
  QApplication app(argc, argv);
  pirolan::test::GermanTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "german_test.moc"
