#include "dialogs.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "pixel_fonts.h"
#include "ui_inputquery.h"

namespace pirolan::qt {

bool RunInputQuery(QWidget* parent, const std::string& caption, const std::string& prompt,
                   std::string& value) {
  QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Ui::InputQuery ui;
  ui.setupUi(&dialog);
  ApplyPixelFonts(&dialog);
  dialog.setWindowTitle(QString::fromStdString(caption));
  ui.Prompt->setText(QString::fromStdString(prompt));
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
