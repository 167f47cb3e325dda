#include "dialogs.h"

#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <string_view>

#include "one_line.h"
#include "pixel_fonts.h"
#include "ui_inputquery.h"

namespace pirolan::qt {
namespace {

// QLineEdit takes line breaks and NULs from the clipboard as they come; this
// keeps the field one line. Every change passes here, the cursor behind what
// was inserted.
class OneLineValidator final : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    const ExtraLines cut = FindExtraLines(
        std::u16string_view(QStringView(input).utf16(), static_cast<std::size_t>(input.size())),
        static_cast<std::size_t>(pos));
    if (!cut.None()) {
      input.remove(static_cast<qsizetype>(cut.from), static_cast<qsizetype>(cut.to - cut.from));
      pos = static_cast<int>(cut.cursor);
    }
    return Acceptable;
  }
};

// A modal dialog is not put away: minimised (openbox offers it on every
// dialog, whatever the hints say, and minimises the main window along), it
// comes straight back, and the window manager brings its main window back
// with it.
class StayOnScreen final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QWidget*>(watched);
    if (dialog != nullptr && event->type() == QEvent::WindowStateChange && dialog->isMinimized()) {
      QTimer::singleShot(0, dialog, [dialog] {
        dialog->showNormal();
        dialog->activateWindow();
      });
    }
    return false;
  }
};

// Runs a modal dialog until it is closed.
int Exec(QDialog& dialog) {
  StayOnScreen keeper;
  dialog.installEventFilter(&keeper);
  return dialog.exec();
}

}  // namespace

bool RunInputQuery(QWidget* parent, const std::string& caption, const std::string& prompt,
                   std::string& value, std::size_t max_length) {
  QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Ui::InputQuery ui;
  ui.setupUi(&dialog);
  ApplyPixelFonts(&dialog);
  dialog.setWindowTitle(QString::fromStdString(caption));
  ui.Prompt->setText(QString::fromStdString(prompt));
  ui.Edit->setValidator(new OneLineValidator(ui.Edit));  // owned by the field
  ui.Edit->setMaxLength(static_cast<int>(max_length));   // before the text, which it would cut
  ui.Edit->setText(QString::fromStdString(value));
  ui.Edit->selectAll();
  if (Exec(dialog) != QDialog::Accepted) return false;
  value = ui.Edit->text().toStdString();
  return true;
}

void RunMessageBox(QWidget* parent, const std::string& caption, const std::string& text,
                   bool stop) {
  QMessageBox box(stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  // Our own button, so its text is "OK" whatever translation is loaded.
  box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
  Exec(box);
}

}  // namespace pirolan::qt
