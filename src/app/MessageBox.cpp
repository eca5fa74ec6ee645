#include "app/MessageBox.h"

#include "app/DeferredClose.h"
#include "app/globals.h"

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
    // The program is ending: nobody is left to answer a box, and the text must not be lost.
    if (ClosePending()) {
        return writeToStandardError(text, icon, buttons);
    }
    const DeferClose whileShown;
    return currentHandler()(text, icon, buttons);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = currentHandler();
    currentHandler() = handler ? std::move(handler) : MessageBoxHandler(writeToStandardError);
    return previous;
}

} // namespace bsHelper
