#include "gui/setup/frmSetupGateway.h"

#include "core/drivers/GatewayCatalogue.h"
#include "core/platform/IgnoreErrors.h"
#include "core/platform/ProgramError.h"
#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "gui/setup/PanelFactory.h"
#include "gui/setup/PortField.h"
#include "gui/widgets/CatalogueText.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowFont.h"
#include "gui/widgets/bsInput.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

const QString PanelName = QStringLiteral("U1");

// The catalogue entries in the order the list shows them: by label, so " Dummy" comes first.
QList<const GatewayEntry*> sortedEntries()
{
    QList<const GatewayEntry*> entries;
    for (const GatewayEntry& entry : GatewayCatalogue::Entries()) {
        entries.append(&entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const GatewayEntry* a, const GatewayEntry* b) {
        return a->label.compare(b->label, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

} // namespace

frmSetupGateway::frmSetupGateway(QWidget* parent)
    : QDialog(parent), lblGatewayT(new QLabel(QStringLiteral("Gateway"), this)), cbGateway(new QComboBox(this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)), cmdCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      timerEditAndGo(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSetupGateway"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Setup Gateway"));
    setFixedSize(ui::Pixels(5865), ui::Pixels(4755));
    setFont(ui::WindowFont(9.75));

    lblGatewayT->setObjectName(QStringLiteral("lblGatewayT"));
    lblGatewayT->move(ui::Pixels(45), ui::Pixels(105));
    cbGateway->setObjectName(QStringLiteral("cbGateway"));
    cbGateway->setGeometry(ui::TwipsRect(1935, 45, 3300, 360));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(ui::TwipsRect(2835, 4185, 1410, 465));
    cmdOK->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(ui::TwipsRect(4365, 4185, 1410, 465));
    timerEditAndGo->setObjectName(QStringLiteral("timerEditAndGo"));
    timerEditAndGo->setInterval(100);
    timerEditAndGo->setSingleShot(true);

    connect(cbGateway, &QComboBox::currentIndexChanged, this, &frmSetupGateway::cbGateway_Click);
    connect(timerEditAndGo, &QTimer::timeout, this, &frmSetupGateway::timerEditAndGo_Timer);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetupGateway::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    bsInput::InstallKeyPreview(this);

    Form_Load();
}

int frmSetupGateway::exec()
{
    if (mBolClosedWhileLoading) {
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmSetupGateway::Form_Load()
{
    mBolLoading = true;
    setWindowTitle(bsLanguage::GetText(59, windowTitle()));
    ui::SetCaption(lblGatewayT, 18);
    lblGatewayT->adjustSize();
    cbGateway->move(lblGatewayT->x() + lblGatewayT->width(), cbGateway->y());
    ui::SetToolTip(cbGateway, 37);

    for (const GatewayEntry* entry : sortedEntries()) {
        cbGateway->addItem(entry->label, entry->number);
    }
    const qint32 configured = Settings->Interface();
    cbGateway->setCurrentIndex(cbGateway->findData(configured));

    ui::SetCaption(cmdOK, 13);
    ui::SetToolTip(cmdOK, 60);
    ui::SetCaption(cmdCancel, 14);
    ui::SetToolTip(cmdCancel, 61);

    LoadInterface(configured);
    mBolLoading = false;
}

void frmSetupGateway::cbGateway_Click()
{
    if (!mBolLoading) {
        timerEditAndGo->start();
    }
}

void frmSetupGateway::timerEditAndGo_Timer()
{
    timerEditAndGo->stop();
    LoadInterface(cbGateway->currentData().toInt());
}

void frmSetupGateway::LoadInterface(qint32 number)
{
    mPanel = nullptr;
    bsHelper::IgnoreErrors([this] { delete findChild<QWidget*>(PanelName, Qt::FindDirectChildrenOnly); });
    try {
        const GatewayEntry* entry = GatewayCatalogue::Find(number);
        if (entry == nullptr) {
            throw ProgramError(ErrorNumber::InvalidArgument, QStringLiteral("frmSetupGateway"),
                               QStringLiteral("No gateway number ") + QString::number(number));
        }
        SetupPanel* panel = PanelFactory::CreatePanel(entry->panelId, entry->subkey).release();
        panel->setParent(this);
        panel->setObjectName(PanelName);
        panel->move(fontMetrics().horizontalAdvance(QLatin1Char('A')), cbGateway->y() + cbGateway->height() * 3 / 2);
        panel->show();
        mPanel = panel;
        mPanel->Init();
        mPanel->ShowData();
    } catch (...) {
        bsHelper::IgnoreErrors([] { bsLogFile::LogError(QStringLiteral("frmSetupGateway:LoadInterface"), true); });
        mBolClosedWhileLoading = mBolLoading;
        reject();
    }
}

void frmSetupGateway::cmdOK_Click()
{
    // A port field that the user left with a wrong value keeps the dialog open.
    for (PortField* field : findChildren<PortField*>()) {
        if (!field->AcceptsLeaving()) {
            field->RefuseLeaving();
            return;
        }
    }
    try {
        mPanel->SaveData();
        Settings->setInterface(cbGateway->currentData().toInt());
        Settings->Save();
        accept();
    } catch (...) {
        bsHelper::IgnoreErrors([] { bsLogFile::LogError(QStringLiteral("frmSetUpGateWay:cmdOK"), true); });
    }
}
