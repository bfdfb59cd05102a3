/*
 * Makes Polish the process-wide default locale, then installs Qt's own Polish texts on the
 * application.
 */
#include "app/locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace app {

bool applyPolishLocale(QCoreApplication &application)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    // Stays in force even when the texts fail to load and false is returned.
    QLocale::setDefault(polish);
    // Installing takes no ownership, so the application as parent keeps the translator alive.
    auto *translator = new QTranslator(&application);
    // the copy built into the resources; the system's as a fallback
    if (!translator->load(polish, u"qtbase"_s, u"_"_s, u":/translations"_s) &&
        !translator->load(polish, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace app
