#include "gui/windows/frmTextTemplates.h"

#include "core/platform/IgnoreErrors.h"
#include "core/services/MessageBox.h"
#include "core/services/MessageText.h"
#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"
#include "gui/widgets/CatalogueText.h"
#include "gui/widgets/DialogHelpers.h"
#include "gui/widgets/ProgramIcon.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/TypingLimit.h"
#include "gui/widgets/WindowFont.h"
#include "gui/widgets/bsInput.h"
#include "gui/windows/clsTextTemplates.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int ClientWidth = 8490;
constexpr int ClientHeight = 4500;
constexpr int HeightStep = 50;
constexpr int MaxTemplateLength = 160;

} // namespace

frmTextTemplates::frmTextTemplates(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextTemplates"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Text Templates"));
    setWindowIcon(ui::ProgramIcon());
    setFont(ui::WindowFont(9.75));

    mLblIx[0] = new QLabel(QStringLiteral("No"), this);
    mLblIx[0]->setObjectName(QStringLiteral("lblIx(0)"));
    mLblIx[0]->setGeometry(ui::TwipsRect(135, 135, 600, 240));
    mTx[0] = new QLineEdit(QStringLiteral("Text1"), this);
    mTx[0]->setObjectName(QStringLiteral("tx(0)"));
    mTx[0]->setGeometry(ui::TwipsRect(765, 90, 7530, 375));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(ui::TwipsRect(6795, 3915, 1410, 465));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmTextTemplates::cmdOK_Click);

    Form_Load();
    bsInput::InstallKeyPreview(this);
}

void frmTextTemplates::Form_Load()
{
    setWindowTitle(bsLanguage::GetText(28, windowTitle()));
    ui::SetCaption(cmdOK, 13);

    // Rows of 1.2 times the field's design height, in twips.
    const int rowStep = 375 * 6 / 5;
    for (int k = 1; k < Templates->Count(); ++k) {
        const auto index = static_cast<std::size_t>(k);
        mLblIx[index] = new QLabel(this);
        mLblIx[index]->setObjectName(QStringLiteral("lblIx(%1)").arg(k));
        mLblIx[index]->setGeometry(ui::TwipsRect(135, 135 + k * rowStep, 600, 240));
        mTx[index] = new QLineEdit(this);
        mTx[index]->setObjectName(QStringLiteral("tx(%1)").arg(k));
        mTx[index]->setGeometry(ui::TwipsRect(765, 90 + k * rowStep, 7530, 375));
    }

    // OK one row below the last field; the window grows in steps until OK and half its height fit.
    const int okTop = 90 + (Templates->Count() - 1) * rowStep + rowStep;
    cmdOK->move(cmdOK->x(), ui::Pixels(okTop));
    int clientHeight = ClientHeight;
    while (okTop + 465 * 3 / 2 > clientHeight) {
        clientHeight += HeightStep;
    }
    setFixedSize(ui::Pixels(ClientWidth), ui::Pixels(clientHeight));

    for (int i = 1; i <= Templates->Count(); ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        mLblIx[index]->setText(QString::number(i) + QLatin1Char(')'));
        ui::LimitTyping(mTx[index], MaxTemplateLength);
        ui::SetWholeText(mTx[index], Templates->Item(i));
        // Shown from its beginning.
        mTx[index]->setCursorPosition(0);
    }
    QWidget* previous = mTx[0];
    for (std::size_t index = 1; index < mTx.size(); ++index) {
        setTabOrder(previous, mTx[index]);
        previous = mTx[index];
    }
    setTabOrder(previous, cmdOK);
}

void frmTextTemplates::keyPressEvent(QKeyEvent* event)
{
    // Without a Cancel button Esc does nothing here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmTextTemplates::CanBeSent()
{
    for (int i = 1; i <= Templates->Count(); ++i) {
        QLineEdit* field = mTx[static_cast<std::size_t>(i - 1)];
        const QString text = bsHelper::OutgoingText(field->text());
        if (text == Templates->Item(i)) {
            continue;
        }
        if (const QString unsendable = bsHelper::UnsendableCharacters(text); !unsendable.isEmpty()) {
            bsHelper::ShowMessageBox(unsendable, bsHelper::BoxIcon::Error);
            bsHelper::FocusTextBox(field);
            return false;
        }
    }
    return true;
}

void frmTextTemplates::cmdOK_Click()
{
    if (!CanBeSent()) {
        return;
    }
    // Either every changed template is stored or, when the store refuses one, none: the editor then stays open.
    std::array<QString, 10> before;
    for (int i = 1; i <= Templates->Count(); ++i) {
        before[static_cast<std::size_t>(i - 1)] = Templates->Item(i);
    }
    try {
        for (int i = 1; i <= Templates->Count(); ++i) {
            Templates->setItem(i, bsHelper::OutgoingText(mTx[static_cast<std::size_t>(i - 1)]->text()));
        }
        accept();
    } catch (...) {
        for (int i = 1; i <= Templates->Count(); ++i) {
            bsHelper::IgnoreErrors([&] { Templates->setItem(i, before[static_cast<std::size_t>(i - 1)]); });
        }
        bsHelper::IgnoreErrors([] { bsLogFile::LogError(QStringLiteral("frmTextTemplates:cmdOK"), true); });
    }
}
