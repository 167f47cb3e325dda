#include "dialogs.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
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

}  // namespace

bool RunInputQuery(QWidget* parent, const std::string& caption, const std::string& prompt,
                   std::string& value) {
  QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Ui::InputQuery ui;
  ui.setupUi(&dialog);
  ApplyPixelFonts(&dialog);
  dialog.setWindowTitle(QString::fromStdString(caption));
  ui.Prompt->setText(QString::fromStdString(prompt));
  ui.Edit->setValidator(new OneLineValidator(ui.Edit));  // owned by the field
  ui.Edit->setText(QString::fromStdString(value));
  if (dialog.exec() != QDialog::Accepted) return false;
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
  box.exec();
}

}  // namespace pirolan::qt
