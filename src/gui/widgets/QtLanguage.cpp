#include "gui/widgets/QtLanguage.h"

#include "core/services/bsLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

void ApplyQtLanguage(qint32 language)
{
    static QTranslator german;
    // Loaded once; without the translations installed Qt keeps its English texts.
    static const bool loaded =
        german.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (language == bsLanguage::German && loaded) {
        QCoreApplication::installTranslator(&german);
    } else {
        QCoreApplication::removeTranslator(&german);
    }
}

} // namespace ui
