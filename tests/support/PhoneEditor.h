#pragma once
// A real GTK text editor (Debian's l3afpad) showing a list of phone numbers, placed on the right half of the screen
// (clear of the program's own windows) with the keyboard focus, for the click-to-send tests and benchmark.

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PhoneEditor
{
public:
    // The number on every line of the list.
    static const QString Number;

    // Starts the editor and waits until its window shows; false when that failed.
    bool start();
    ~PhoneEditor();

    // A point on the number in the given line (0 to 7).
    static QPoint onNumber(int line);
    // A point below the end of the text, where a double-click selects nothing.
    static QPoint onEmptySpace();
    // Gives the editor the keyboard focus again.
    void focus() const;

private:
    QTemporaryDir mFolder;
    QProcess mProcess;
    QString mWindow;
};
