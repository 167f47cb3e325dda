/*
 * Answers modal dialogs from a script while the code under test runs. The constructor starts a 5
 * ms timer, and each tick runs Poll on the active modal widget. Poll marks the widget with a
 * property so it is handled only once, and records a message box into boxes. It then passes the
 * widget to the front queued Answer, or rejects it and counts it in unexpected when no answer is
 * queued. ThenOk and ThenQuery build Answers that find controls by button text or object name, and
 * ThenQuery also records what the input dialog showed into queries. Answers run only from the
 * timer, so they run only while events are being processed.
 */
#include "modals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pirolan::test {
namespace {

// Property set on a modal once it has been answered, so later ticks that still find the same
// widget active skip it.
constexpr const char* kAnswered = "pirolanTestAnswered";

// Stored per message box as main_window_visible: false when the box came before Form1 was shown.
bool FormOnScreen() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("Form1") && w->isVisible()) return true;
  }
  return false;
}

// Hidden buttons are skipped, so a box's unused standard buttons cannot match the text.
QAbstractButton* ButtonNamed(QWidget* dialog, const QString& text) {
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    if (b->text() == text && b->isVisible()) return b;
  }
  return nullptr;
}

// QVERIFY2 returns from this function on failure, so a missing button records a failure and
// nothing is clicked.
void Click(QWidget* dialog, const QString& text) {
  QAbstractButton* button = ButtonNamed(dialog, text);
  QVERIFY2(button != nullptr, qPrintable("no button " + text));
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

Modals::Modals() {
  connect(&timer_, &QTimer::timeout, this, &Modals::Poll);
  timer_.start(5);
}

void Modals::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // Also skips a modal that is not visible yet; it is answered on a later tick.
  if (modal == nullptr || !modal->isVisible() || modal->property(kAnswered).toBool()) return;
  modal->setProperty(kAnswered, true);
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    QStringList buttons;
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    // Only message boxes are recorded here; input dialogs are recorded by the answer ThenQuery
    // builds.
    boxes.push_back({box->windowTitle(), box->text(), box->icon(), buttons, FormOnScreen()});
  }
  if (answers_.empty()) {
    ++unexpected;
    qobject_cast<QDialog*>(modal)->reject();
    return;
  }
  // The answer is taken off the queue before it runs, so a dialog that opens from inside it meets
  // the next answer.
  const Answer answer = std::move(answers_.front());
  answers_.pop_front();
  answer(modal);
}

void Modals::ThenOk() {
  Then([](QWidget* box) { Click(box, QStringLiteral("OK")); });
}

void Modals::ThenType(const QString& text, bool ok) { ThenQuery(text, ok, false); }

void Modals::ThenEdit(const QString& text, bool ok) { ThenQuery(text, ok, !text.isNull()); }

void Modals::ThenQuery(const QString& text, bool ok, bool replace) {
  Then([this, text, ok, replace](QWidget* dialog) {
    auto* prompt = dialog->findChild<QLabel*>(QStringLiteral("Prompt"));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit"));
    auto* ok_button = dialog->findChild<QPushButton*>(QStringLiteral("OkButton"));
    auto* cancel_button = dialog->findChild<QPushButton*>(QStringLiteral("CancelButton"));
    QVERIFY(prompt && edit && ok_button && cancel_button);
    SeenQuery q;
    q.title = dialog->windowTitle();
    q.prompt = prompt->text();
    q.initial_text = edit->text();
    q.max_length = edit->maxLength();
    const int needed = prompt->heightForWidth(prompt->width());
    // A label that needs 45 px at 15 px line spacing gives 3 lines; prompt_fits compares that need
    // with the label's real height.
    q.prompt_lines = needed / prompt->fontMetrics().lineSpacing();
    q.prompt_fits = needed <= prompt->height();
    q.ok_text = ok_button->text();
    q.cancel_text = cancel_button->text();
    q.ok_is_default = ok_button->isDefault();
    // Ctrl+A selects the field's text so typing overwrites it; an empty text types nothing, so
    // Backspace deletes the selection instead.
    if (replace) {
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
    }
    TypeText(edit, text);
    q.edit_text = edit->text();
    queries.push_back(q);
    QTest::mouseClick(ok ? ok_button : cancel_button, Qt::LeftButton);
  });
}

void Modals::ThenCancel() { ThenType({}, false); }

void TypeText(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    // Qt::Key_unknown with the character as event text lets letters with no key code, such as ü or
    // €, arrive as typed text.
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace pirolan::test
