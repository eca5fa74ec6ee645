#include "core/services/MessageBox.h"

#include "core/services/DeferredClose.h"
#include "core/services/VisibleText.h"
#include "core/services/globals.h"

#include <cstdio>

namespace {

bsHelper::BoxAnswer writeToStandardError(const QString& text, bsHelper::BoxIcon, bsHelper::BoxButtons buttons)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(AppTitle), qPrintable(text));
    return buttons == bsHelper::BoxButtons::YesNo ? bsHelper::BoxAnswer::No : bsHelper::BoxAnswer::Ok;
}

bsHelper::MessageBoxHandler& currentHandler()
{
    static bsHelper::MessageBoxHandler handler = writeToStandardError;
    return handler;
}

} // namespace

namespace bsHelper {

BoxAnswer ShowMessageBox(const QString& text, BoxIcon icon, BoxButtons buttons)
{
    // A box may show a gateway's answer: its lines stay, its other control characters are shown, on the screen and
    // on a terminal alike.
    const QString shown = VisibleText(text, KeptControl::LineBreaks);
    // The program is ending: nobody is left to answer a box, and the text must not be lost.
    if (ClosePending()) {
        return writeToStandardError(shown, icon, buttons);
    }
    const DeferClose whileShown;
    return currentHandler()(shown, icon, buttons);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = currentHandler();
    currentHandler() = handler ? std::move(handler) : MessageBoxHandler(writeToStandardError);
    return previous;
}

} // namespace bsHelper
