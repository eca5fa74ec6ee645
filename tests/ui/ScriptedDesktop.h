#pragma once
// A scripted desktop for the capture's offscreen tests: the modifier is held for a given number of queries, and the
// focused application answers Ctrl+C as the test tells it. Everything sent is written to the journal.

#include "core/platform/DesktopInput.h"
#include "gui/capture/MouseHook.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>

#include <functional>

class ScriptedDesktop : public DesktopInput
{
public:
    // Queries still answered "held"; negative: held until changed.
    int heldQueries = 0;
    bool menuOpen = false;
    std::function<void()> onKeyQuery;
    std::function<void()> onCopyKeys;
    QStringList journal;

    bool isKeyDown(qint32 virtualKey) override
    {
        if (onKeyQuery) {
            onKeyQuery();
        }
        if (virtualKey != HookAddKey || heldQueries == 0) {
            return false;
        }
        if (heldQueries > 0) {
            --heldQueries;
        }
        return true;
    }
    void setLeftButton(bool down) override
    {
        journal << (heldQueries != 0 ? QStringLiteral("button, key held")
                    : down           ? QStringLiteral("press")
                                     : QStringLiteral("release"));
    }
    void pressCopyKeys() override
    {
        journal << QStringLiteral("copy");
        if (onCopyKeys) {
            onCopyKeys();
        }
    }
    bool pointerHeldByOther() override { return menuOpen; }
    void pressEscape() override
    {
        journal << QStringLiteral("escape");
        // The menu closes a moment later, as a real one does.
        QTimer::singleShot(30, [this] { menuOpen = false; });
    }
};

// An answer to Ctrl+C: the focused application puts the text on the clipboard a little later, as a real one does.
inline std::function<void()> copiesLater(const QString& text)
{
    return [text] { QTimer::singleShot(20, [text] { QGuiApplication::clipboard()->setText(text); }); };
}
