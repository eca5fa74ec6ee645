/*
 * Runs the gateway setup dialog. The constructor fills the list from the catalogue sorted by
 * label, selects the configured gateway and loads its panel through PanelFactory, then sizes the
 * dialog and restores its stored geometry. Each selection change starts a short timer whose
 * timeout swaps in the new panel. OK checks the port fields, saves the panel and then the gateway
 * number, and accepts. A panel that cannot be created closes the dialog, and a close during
 * loading makes exec return at once.
 */
#include "gui/setup/frmSetupGateway.h"

#include "core/drivers/GatewayCatalogue.h"
#include "core/platform/IgnoreErrors.h"
#include "core/platform/ProgramError.h"
#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "gui/setup/PanelFactory.h"
#include "gui/setup/PortField.h"
#include "gui/widgets/CatalogueText.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowFont.h"
#include "gui/widgets/bsInput.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// The object name by which the current panel is found and deleted when it is replaced.
const QString PanelName = QStringLiteral("U1");
// The first size in twips, converted to pixels at the resize in the constructor.
constexpr int FirstWidthTwips = 5865;
constexpr int FirstHeightTwips = 4755;
// The panel's place in the dialog's column, under the gateway list.
constexpr int PanelPlace = 1;
// Where the dialog's size and position are kept between openings.
const QString WindowValue = QStringLiteral("frmSetupGateway");

QString WindowsKey()
{
    // Window geometry is stored under the Windows subkey of the program's settings key.
    return clsSettings::MainKey() + QStringLiteral("\\Windows");
}

// The catalogue entries in the order the list shows them: by label, so " Dummy" comes first.
QList<const GatewayEntry*> sortedEntries()
{
    QList<const GatewayEntry*> entries;
    for (const GatewayEntry& entry : GatewayCatalogue::Entries()) {
        entries.append(&entry);
    }
    // A stable sort, so entries whose labels differ only in case keep their catalogue order.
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
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Setup Gateway"));
    setFont(ui::WindowFont(9.75));

    lblGatewayT->setObjectName(QStringLiteral("lblGatewayT"));
    cbGateway->setObjectName(QStringLiteral("cbGateway"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // The list on top, the panel under it, the buttons at the bottom right.
    mColumn = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(lblGatewayT);
    top->addWidget(cbGateway, 1);
    mColumn->addLayout(top);
    // The stretch keeps the buttons at the bottom; a panel is inserted above it.
    mColumn->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    mColumn->addLayout(buttons);
    timerEditAndGo->setObjectName(QStringLiteral("timerEditAndGo"));
    // Each selection change restarts the timer, so stepping through three entries within 100 ms
    // loads only the last one.
    timerEditAndGo->setInterval(100);
    timerEditAndGo->setSingleShot(true);

    connect(cbGateway, &QComboBox::currentIndexChanged, this, &frmSetupGateway::cbGateway_Click);
    connect(timerEditAndGo, &QTimer::timeout, this, &frmSetupGateway::timerEditAndGo_Timer);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetupGateway::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    bsInput::InstallKeyPreview(this);

    // Runs before the resize, so the size hint already includes the first panel.
    Form_Load();
    // At first as large as the dialog has always been, so its title and the short panels have room; the layout makes
    // it grow for a panel that needs more.
    resize(QSize(ui::Pixels(FirstWidthTwips), ui::Pixels(FirstHeightTwips)).expandedTo(sizeHint()));
    // Runs after the first size is set, so a stored geometry overrides it; when none is stored,
    // the first size stays.
    RestoreWindowGeometry();
}

void frmSetupGateway::done(int result)
{
    // A failed write is ignored, so the dialog still closes.
    bsHelper::IgnoreErrors([this] {
        varnok::reg_SaveSettingString(WindowsKey(), WindowValue, QString::fromLatin1(saveGeometry().toBase64()));
    });
    QDialog::done(result);
}

void frmSetupGateway::RestoreWindowGeometry()
{
    // Stored as Base64 text of Qt's geometry data; an empty value leaves the size set in the
    // constructor.
    const QString stored = varnok::reg_GetSettingString(WindowsKey(), WindowValue, QString());
    if (!stored.isEmpty()) {
        restoreGeometry(QByteArray::fromBase64(stored.toLatin1()));
    }
}

int frmSetupGateway::exec()
{
    // Set when the panel failed during Form_Load in the constructor; reject had then already run
    // before exec was called.
    if (mBolClosedWhileLoading) {
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmSetupGateway::Form_Load()
{
    // Suppresses the timer while the list is filled and its selection is set, since each of these
    // changes fires currentIndexChanged.
    mBolLoading = true;
    setWindowTitle(bsLanguage::GetText(59, windowTitle()));
    ui::SetCaption(lblGatewayT, 18);
    ui::SetToolTip(cbGateway, 37);

    for (const GatewayEntry* entry : sortedEntries()) {
        cbGateway->addItem(entry->label, entry->number);
    }
    const qint32 configured = Settings->Interface();
    // A configured number that is not in the catalogue gives index -1, so nothing is selected, and
    // LoadInterface below then fails and closes the dialog.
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
    // Cleared before the old panel is deleted, so a failure below leaves no pointer to it.
    mPanel = nullptr;
    // Only a direct child named U1 is deleted; the first load finds none and deletes a null
    // pointer, which does nothing.
    bsHelper::IgnoreErrors([this] { delete findChild<QWidget*>(PanelName, Qt::FindDirectChildrenOnly); });
    try {
        const GatewayEntry* entry = GatewayCatalogue::Find(number);
        if (entry == nullptr) {
            throw ProgramError(ErrorNumber::InvalidArgument, QStringLiteral("frmSetupGateway"),
                               QStringLiteral("No gateway number ") + QString::number(number));
        }
        SetupPanel* panel = PanelFactory::CreatePanel(entry->panelId, entry->subkey).release();
        panel->setObjectName(PanelName);
        // Index 1 lies just below the list's row and above the stretch.
        mColumn->insertWidget(PanelPlace, panel);
        // Shown now, not on the layout's next pass, so the dialog's key preview sees its fields at once.
        panel->show();
        OrderTabs(*panel);
        mPanel = panel;
        mPanel->Init();
        mPanel->ShowData();
    } catch (...) {
        bsHelper::IgnoreErrors([] { bsLogFile::LogError(QStringLiteral("frmSetupGateway:LoadInterface"), true); });
        // Only a failure while Form_Load runs marks the dialog as closed during loading; a failure
        // after a later selection change just rejects the dialog already shown.
        mBolClosedWhileLoading = mBolLoading;
        reject();
    }
}

void frmSetupGateway::OrderTabs(const QWidget& panel)
{
    QWidget* previous = cbGateway;
    // Fields of hidden rows are skipped, so Tab never lands on an invisible field.
    for (QLineEdit* field : panel.findChildren<QLineEdit*>()) {
        if (!field->isHidden()) {
            setTabOrder(previous, field);
            previous = field;
        }
    }
    setTabOrder(previous, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

void frmSetupGateway::cmdOK_Click()
{
    // A port field that the user left with a wrong value keeps the dialog open.
    for (PortField* field : findChildren<PortField*>()) {
        // The first port field holding a wrong value gets the focus back and shows its tooltip,
        // and nothing is saved.
        if (!field->AcceptsLeaving()) {
            field->RefuseLeaving();
            return;
        }
    }
    try {
        // The panel's values are saved before the gateway number, so a failed panel save leaves
        // the number unchanged and the dialog open.
        mPanel->SaveData();
        Settings->setInterface(cbGateway->currentData().toInt());
        Settings->Save();
        accept();
    } catch (...) {
        // A failure is logged and the dialog stays open for another try.
        bsHelper::IgnoreErrors([] { bsLogFile::LogError(QStringLiteral("frmSetUpGateWay:cmdOK"), true); });
    }
}
