#include "gui/capture/CaptureClipboard.h"

#include "gui/capture/ClipboardSnapshot.h"
#include "gui/capture/LocalWait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace {

QClipboard& clipboard()
{
    return *QGuiApplication::clipboard();
}

} // namespace

CaptureClipboard::CaptureClipboard(QObject* parent) : QObject(parent)
{
    mLateCopyGuard.setSingleShot(true);
    mLateCopyGuard.setInterval(LateCopyWindow);
    // Only an announced change brings the X server's time of the new owner to this program; without that time the
    // server would refuse to give the clipboard back to us. So the text is read on the announcement, never before.
    connect(&clipboard(), &QClipboard::dataChanged, this, &CaptureClipboard::onChanged);
}

void CaptureClipboard::hold()
{
    if (mHeld) {
        return;
    }
    mLateCopyGuard.stop();
    mSaved = clipboardsnapshot::take(clipboard());
    mText.clear();
    mHeld = true;
    mPuttingBack = true;
    clipboard().clear();
    mPuttingBack = false;
}

QString CaptureClipboard::awaitText()
{
    QPointer<CaptureClipboard> alive(this);
    if (mText.isEmpty()) {
        localwait::forSignal(this, &CaptureClipboard::textArrived, CopyTimeout);
    }
    return alive ? mText : QString();
}

void CaptureClipboard::release(const QString& captured)
{
    if (!mHeld) {
        return;
    }
    mHeld = false;
    putBack();
    mCaptured = captured;
    mLateCopyGuard.start();
}

void CaptureClipboard::onChanged()
{
    if (mPuttingBack) {
        return;
    }
    if (mHeld) {
        // A change without text (our own clearing announced late) is no answer.
        const QString text = clipboard().text();
        if (!text.isEmpty() && mText.isEmpty()) {
            mText = text;
            emit textArrived();
        }
    } else if (mLateCopyGuard.isActive() && (mCaptured.isEmpty() || clipboard().text() == mCaptured)) {
        putBack();
    }
}

void CaptureClipboard::putBack()
{
    mPuttingBack = true;
    clipboardsnapshot::restore(clipboard(), clipboardsnapshot::copy(mSaved.get()));
    mPuttingBack = false;
}
