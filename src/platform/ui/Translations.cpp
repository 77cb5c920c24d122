#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

bool installSpanishQtTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // "qt_es" gathers the catalogues of every Qt module that ships one.
    if (!translator->load(QStringLiteral("qt_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace ui
