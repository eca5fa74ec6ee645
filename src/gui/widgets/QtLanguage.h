#pragma once
// Qt's own texts (standard buttons such as Yes and No, the text fields' context menu) in the catalogue's language,
// from the translations the system installs with Qt.

#include <QtGlobal>

namespace ui {

// German loads Qt's German texts; any other language leaves Qt's English ones.
void ApplyQtLanguage(qint32 language);

} // namespace ui
