#include "gui/widgets/QtLanguage.h"

#include "core/services/bsLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

void ApplyQtLanguage(qint32 language)
{
    static QTranslator german;
    if (language != bsLanguage::German) {
        QCoreApplication::removeTranslator(&german);
        return;
    }
    // Loaded when German is first asked for, so an English start reads no translation file; without the
    // translations installed Qt keeps its English texts.
    if (german.isEmpty() &&
        !german.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return;
    }
    QCoreApplication::installTranslator(&german);
}

} // namespace ui
