#pragma once

class QCoreApplication;

namespace pirolan::qt {

// The program speaks German whatever the locale, and so do Qt's own texts in
// it, such as the input field's context menu: loads Qt's German translation
// into app. False when the translation is not installed (Qt's English stays).
bool InstallGermanTranslation(QCoreApplication& app);

}  // namespace pirolan::qt
