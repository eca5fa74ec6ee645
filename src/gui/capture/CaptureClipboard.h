#pragma once
// The user's clipboard during one capture. It is saved in every format and emptied before the first copy, stays
// empty across all attempts so that a copy answering late still counts, and is put back once after the last
// attempt. For a while afterwards a late copy asked for by this capture is undone again, so it cannot replace
// the content just put back.

#include <QMimeData>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class CaptureClipboard : public QObject
{
    Q_OBJECT

public:
    explicit CaptureClipboard(QObject* parent = nullptr);

    // Saves and empties the clipboard, unless this capture holds it already.
    void hold();
    // The text an application copied since hold(); waits up to CopyTimeout for it. Empty when none came.
    QString awaitText();
    // Puts the saved content back; nothing when the clipboard is not held. A late copy that brings the captured
    // text (or, when nothing was captured, any late copy) within LateCopyWindow is undone.
    void release(const QString& captured);

    // How long one attempt waits for the other application to take the clipboard. An application answers within
    // milliseconds; the margin is for a loaded machine. An answer coming later still counts in the next attempt.
    static constexpr std::chrono::milliseconds CopyTimeout{500};
    // How long after release() a late copy is undone.
    static constexpr std::chrono::milliseconds LateCopyWindow{2000};

signals:
    // A copy put text on the held clipboard.
    void textArrived();

private:
    void onChanged();
    void putBack();

    std::unique_ptr<QMimeData> mSaved;
    bool mHeld = false;
    bool mPuttingBack = false;
    QString mText;
    QString mCaptured;
    QTimer mLateCopyGuard;
};
