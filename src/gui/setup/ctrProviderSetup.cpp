#include "gui/setup/ctrProviderSetup.h"

#include "core/drivers/GatewaySetup.h"
#include "core/services/SettingTexts.h"
#include "core/services/bsLanguage.h"
#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "core/transport/ServiceUrl.h"
#include "gui/setup/PortField.h"
#include "gui/widgets/CatalogueText.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/TypingLimit.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Room beside the text of the URL field, in twips.
constexpr int UrlMarginTwips = 240;
// Message numbers.
constexpr qint32 UrlHint = 78;
constexpr qint32 PasswordsInSettingsFile = 143;
constexpr qint32 PasswordsKeptUnshown = 144;

QLineEdit* createField(PanelField field, QWidget* parent)
{
    if (field == PanelField::Port) {
        return new PortField(parent);
    }
    return new QLineEdit(parent);
}

} // namespace

ctrProviderSetup::ctrProviderSetup(const PanelDefinition& definition, const QString& subkey, QWidget* parent)
    : SetupPanel(parent), mStrSubkey(subkey), mSecretNames(GatewaySetup::SecretNames(definition.rows))
{
    auto* rows = new QFormLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const PanelRow& panelRow : definition.rows) {
        const PanelFieldKind& kind = PanelTable::Kind(panelRow.field);
        auto* label = new QLabel(kind.designCaption, this);
        label->setObjectName(kind.labelName);
        QLineEdit* field = createField(panelRow.field, this);
        field->setObjectName(kind.fieldName);
        if (kind.maxLength > 0) {
            ui::LimitTyping(field, kind.maxLength);
        }
        if (kind.secret) {
            field->setEchoMode(QLineEdit::Password);
            field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        }
        if (kind.width > 0) {
            field->setMaximumWidth(ui::Pixels(kind.width));
        }
        label->setBuddy(field);
        rows->addRow(label, field);
        rows->setRowVisible(field, !panelRow.hidden);
        mRows.append({&kind, panelRow.defaultText, label, field});
        if (panelRow.field == PanelField::Url) {
            AddUrlHint(rows, field, panelRow.defaultText);
        }
    }
    mKeyringNotice = new QLabel(this);
    mKeyringNotice->setObjectName(QStringLiteral("lblKeyring"));
    mKeyringNotice->setTextFormat(Qt::PlainText);
    mKeyringNotice->hide();
    rows->addRow(mKeyringNotice);
}

void ctrProviderSetup::AddUrlHint(QFormLayout* rows, QLineEdit* field, const QString& defaultUrl)
{
    mUrlField = field;
    // The whole default URL is readable without scrolling.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(defaultUrl) + ui::Pixels(UrlMarginTwips));
    field->setPlaceholderText(defaultUrl);
    mUrlHint = new QLabel(this);
    mUrlHint->setObjectName(QStringLiteral("lblUrlHint"));
    mUrlHint->setTextFormat(Qt::PlainText);
    rows->addRow(mUrlHint);
    connect(field, &QLineEdit::textChanged, this, &ctrProviderSetup::ShowUrlHint);
    field->installEventFilter(this);
}

QString ctrProviderSetup::PlaceholderHost() const
{
    const QString host = bsHelper::ParseServiceUrl(mUrlField->text()).hostName;
    return bsHelper::IsPlaceholderHost(host) ? host : QString();
}

void ctrProviderSetup::ShowUrlHint()
{
    const QString host = PlaceholderHost();
    mUrlHint->setText(host.isEmpty() ? QString() : bsLanguage::GetText(UrlHint).arg(host));
    mUrlHint->setVisible(!host.isEmpty());
}

bool ctrProviderSetup::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a URL that still holds the placeholder host selects that host, so what is typed replaces it and the
    // provider's path stays.
    if (watched == mUrlField && event->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, this, [this] {
            const QString host = PlaceholderHost();
            const qsizetype start = mUrlField->text().indexOf(host, 0, Qt::CaseInsensitive);
            if (!host.isEmpty() && start >= 0) {
                mUrlField->setSelection(static_cast<int>(start), static_cast<int>(host.size()));
            }
        });
    }
    return SetupPanel::eventFilter(watched, event);
}

void ctrProviderSetup::Init()
{
    for (const Row& row : std::as_const(mRows)) {
        if (row.kind->captionMessage != 0) {
            ui::SetCaption(row.label, row.kind->captionMessage);
            ui::SetToolTip(row.field, row.kind->tooltipMessage);
        }
    }
    mStrKeyPath = clsSettings::MainKey() + QLatin1Char('\\') + mStrSubkey;
}

void ctrProviderSetup::ShowData()
{
    const bsHelper::SecretTexts secrets = bsHelper::ReadSecretTexts(mStrKeyPath, mSecretNames);
    for (const Row& row : std::as_const(mRows)) {
        ui::SetWholeText(row.field, row.kind->secret ? secrets.texts.value(row.kind->valueName, row.defaultText)
                                                     : varnok::reg_GetSettingString(mStrKeyPath, row.kind->valueName,
                                                                                    row.defaultText));
        // Shown from its beginning, as a long URL is read.
        row.field->setCursorPosition(0);
    }
    if (mUrlField != nullptr) {
        ShowUrlHint();
    }
    mBolSecretsUnread = secrets.keyring == Keyring::State::Locked || secrets.keyring == Keyring::State::NoAnswer;
    // With the secrets all in the store the keyring was not asked; the notice still tells where a save puts them.
    ShowKeyringNotice(mSecretNames.isEmpty() ? Keyring::State::Open
                      : secrets.keyring      ? *secrets.keyring
                                             : Keyring::Instance().Check());
}

void ctrProviderSetup::ShowKeyringNotice(Keyring::State keyring)
{
    QString notice;
    if (keyring == Keyring::State::NoService) {
        notice = bsHelper::KeyringStateText(keyring) + u' ' + bsLanguage::GetText(PasswordsInSettingsFile);
    } else if (mBolSecretsUnread) {
        notice = bsHelper::KeyringStateText(keyring) + u' ' + bsLanguage::GetText(PasswordsKeptUnshown);
    }
    mKeyringNotice->setText(notice);
    mKeyringNotice->setVisible(!notice.isEmpty());
}

void ctrProviderSetup::SaveData()
{
    QList<bsHelper::SettingText> values;
    for (const Row& row : std::as_const(mRows)) {
        if (row.kind->secret && mBolSecretsUnread && !row.field->isModified()) {
            continue;
        }
        values.append({mStrKeyPath, row.kind->valueName, row.field->text(), row.kind->secret});
    }
    bsHelper::SaveSettingTexts(values);
}
