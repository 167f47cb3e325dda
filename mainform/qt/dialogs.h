#pragma once

#include <string>

class QWidget;

namespace pirolan::qt {

// The add command's input dialog from res/inputquery.ui; value holds the
// edited text (UTF-8) only when the user confirms with OK. The field is one
// line: of pasted text only its first line goes in.
bool RunInputQuery(QWidget* parent, const std::string& caption, const std::string& prompt,
                   std::string& value);

// A modal box with one "OK" button, the stop icon when stop is set. The text
// is shown as written, never as markup.
void RunMessageBox(QWidget* parent, const std::string& caption, const std::string& text, bool stop);

}  // namespace pirolan::qt
