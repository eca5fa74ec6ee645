#pragma once
// The program's main window. Its close ends the program: a close by the user asks first, then the "Stop" line is
// written and the program-wide objects are released.

#include <QWidget>

class frmMain : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);

    // Called by start-up once after loading: shows the window and asks for a language when none is set.
    void Init();
    // Shows the window.
    void Activate();
    // Brings the window to the front for a second start of the program: restored, shown, raised and active.
    void BringToFront();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool QueryUnload(bool closedByUser);
    void Unload();
    void cmdLanguage_Click();
};
