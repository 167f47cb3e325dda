/*
 * Loads Qt's German catalogue from Qt's translations directory into a translator parented to app;
 * a failed load frees it and reports false.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace pirolan::qt {

bool InstallGermanTranslation(QCoreApplication& app) {
  auto translator = std::make_unique<QTranslator>(&app);
  if (!translator->load(QStringLiteral("qtbase_de"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  // From here on the application owns it.
  return QCoreApplication::installTranslator(translator.release());
}

}  // namespace pirolan::qt
