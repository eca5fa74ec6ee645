#pragma once
// Every message box of the program goes through ShowMessageBox, titled AppTitle. The windowed program installs a
// handler that shows real boxes; tests install one that records and answers; without one, the text goes to stderr.
// Every handler gets the text with its lines kept and its other control characters written as text (VisibleText).
// A close of the program requested while a box is open waits for its answer; once a close is pending, boxes are
// not shown but written to stderr, with the answer No or OK.

#include <QString>
#include <functional>

namespace bsHelper {

enum class BoxIcon
{
    Error,
    Information,
    Question
};
enum class BoxButtons
{
    Ok,
    YesNo
};
enum class BoxAnswer
{
    Ok,
    Yes,
    No
};

using MessageBoxHandler = std::function<BoxAnswer(const QString& text, BoxIcon icon, BoxButtons buttons)>;

BoxAnswer ShowMessageBox(const QString& text, BoxIcon icon, BoxButtons buttons = BoxButtons::Ok);
// Replaces the handler; an empty handler restores the stderr one. Returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace bsHelper
