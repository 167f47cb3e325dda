#pragma once

#include <cstddef>
#include <string>

class QWidget;

namespace pirolan::qt {

// The input dialog from res/inputquery.ui; value holds the edited text
// (UTF-8) only when the user confirms with OK. The field is one line of at
// most max_length characters: of pasted text only its first line goes in.
// It opens with its text selected, as a Windows dialog's edit field does.
bool RunInputQuery(QWidget* parent, const std::string& caption, const std::string& prompt,
                   std::string& value, std::size_t max_length);

// A modal box with one "OK" button, the stop icon when stop is set. The text
// is shown as written, never as markup.
void RunMessageBox(QWidget* parent, const std::string& caption, const std::string& text, bool stop);

}  // namespace pirolan::qt
