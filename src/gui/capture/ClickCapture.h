#pragma once
// Click-to-send: the capture that the main window owns. The mouse hook's callback arms Timer1 when the configured
// button is released with the modifier held; the tick then waits for the modifier to be let go, double-clicks the
// word under the pointer, copies it and hands it on for the send dialog. An attempt that copies nothing is made
// again 10 ms later, at most three times in all. The user's clipboard is saved before the first copy and put back
// once, after the last.

#include "gui/capture/CaptureClipboard.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class ClickCapture : public QObject
{
    Q_OBJECT

public:
    explicit ClickCapture(QObject* parent = nullptr);
    // Removes the hook if it is still installed.
    ~ClickCapture() override;

    // Installs the mouse hook and the desktop input it needs. Without them (not an X11 session, an extension or
    // the hook library missing) the program runs without click-to-send and one application-log line says why;
    // false then.
    bool Install();
    // Removes the hook and turns capture off; a capture under way stops before its next step.
    void Remove();

    // The applications a modifier-click can reach in this session. The hook reads the X server: in a Wayland session
    // that server (XWayland) sees the X11 applications only, and while the windows themselves run on Wayland the
    // capture cannot run at all.
    enum class Reach
    {
        AllApplications,
        X11ApplicationsOnly,
        None
    };
    static Reach SessionReach();

    // Armed by the hook's callback; ticks every 10 ms while enabled.
    QTimer Timer1;

signals:
    // A capture copied this text: the send dialog opens with it as recipient.
    void textCaptured(const QString& text);
    // Three attempts copied nothing: the send dialog opens without touching its recipient.
    void nothingCaptured();

private:
    void Timer1_Timer();
    // One attempt: waits for the modifier to be let go, double-clicks and copies. Nothing when the capture was
    // stopped on the way (the hook was removed or suspended, or this object went).
    std::optional<QString> captureAtCursor();
    // Hands on the copied text, or counts the empty attempt and arms the next one.
    void finishAttempt(const QString& text);
    // Ends the capture: the clipboard comes back and the attempts count from zero.
    void endCapture(const QString& captured);

    bool mBolInstalled = false;
    bool mBolCapturing = false;
    int mLngFailedAttempts = 0;
    CaptureClipboard mClipboard;
};
