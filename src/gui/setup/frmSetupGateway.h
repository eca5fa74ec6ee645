#pragma once
// The modal dialog in which the user chooses the gateway and enters its access data: a sorted list of the
// catalogue's gateways and, below it, the setup panel of the chosen one. OK stores the panel's values and the
// gateway number; Cancel stores nothing. The dialog never creates a driver: its opener restarts the program.

#include <QDialog>

class iSetupInterface;
class QComboBox;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

class frmSetupGateway : public QDialog
{
    Q_OBJECT

public:
    explicit frmSetupGateway(QWidget* parent = nullptr);

    // Returns Rejected at once when the dialog closed itself while loading (its panel could not be created).
    int exec() override;
    // Keeps the dialog's size and position for the next opening, however it closes.
    void done(int result) override;

private:
    void RestoreWindowGeometry();
    // The tab order runs from the list through the panel's visible fields to OK and Cancel.
    void OrderTabs(const QWidget& panel);
    void Form_Load();
    void cbGateway_Click();
    void timerEditAndGo_Timer();
    // Replaces the panel named "U1" by the panel of a catalogue number; closes the dialog when that fails.
    void LoadInterface(qint32 number);
    void cmdOK_Click();

    QVBoxLayout* mColumn;
    QLabel* lblGatewayT;
    QComboBox* cbGateway;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    // Swaps the panel shortly after a selection change, outside the list's own event.
    QTimer* timerEditAndGo;
    bool mBolLoading = false;
    bool mBolClosedWhileLoading = false;
    iSetupInterface* mPanel = nullptr;
};
