#pragma once
// A label's text as it is drawn, which is what assistive technology reads: taken as rich text, its markup is gone
// and its character references are resolved.

#include <QAccessible>
#include <QLabel>

inline QString renderedText(QLabel* label)
{
    return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
}
