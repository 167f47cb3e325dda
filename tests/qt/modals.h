#pragma once

// Answers the modal dialogs the window opens, as a user would: each one in
// turn gets the next scripted answer, which clicks, types and closes it.
// What every dialog showed is recorded for the test to check.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace pirolan::test {

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon;
  QStringList buttons;
  bool main_window_visible;  // whether Form1 was on screen when the box came
  bool operator==(const SeenBox&) const = default;
};

struct SeenQuery {
  QString title;
  QString prompt;
  QString initial_text;
  int max_length = 0;
  int prompt_lines = 0;  // how many lines the wrapped prompt takes
  bool prompt_fits = false;
  QString ok_text;
  QString cancel_text;
  bool ok_is_default = false;
  QString edit_text;  // what the field held when the answer clicked
};

class Modals : public QObject {
 public:
  using Answer = std::function<void(QWidget*)>;

  Modals();

  // The answer for the next dialog that opens.
  void Then(Answer answer) { answers_.push_back(std::move(answer)); }
  // Closes a message box with its "OK" button.
  void ThenOk();
  // Types text into the input dialog, then clicks "OK" (or "Abbrechen").
  void ThenType(const QString& text, bool ok = true);
  // The same, the typing replacing the field's text (select all, then type
  // or, for an empty text, Backspace); a null text leaves the field alone.
  void ThenEdit(const QString& text, bool ok = true);
  void ThenCancel();

  [[nodiscard]] bool Done() const { return answers_.empty(); }

  std::vector<SeenBox> boxes;
  std::vector<SeenQuery> queries;
  int unexpected = 0;  // dialogs that came without a scripted answer

 private:
  void Poll();
  void ThenQuery(const QString& text, bool ok, bool replace);

  QTimer timer_;
  std::deque<Answer> answers_;
};

// Types text into w key by key, as the keyboard would.
void TypeText(QWidget* w, const QString& text);

}  // namespace pirolan::test
