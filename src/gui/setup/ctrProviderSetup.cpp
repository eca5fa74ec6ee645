/*
 * Builds a provider panel from a panel definition: each row becomes a label and a text field in a
 * form layout, remembered in mRows for Init, ShowData and SaveData, which the setup dialog calls
 * in that order after creating the panel. A URL row also gets a hint line beneath it that names
 * the placeholder host while the field still holds one, and entering the field selects that host.
 */
#include "gui/setup/ctrProviderSetup.h"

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
// Message number.
constexpr qint32 UrlHint = 78;

// Only port rows get the digit-filtering PortField; every other field kind is a plain line edit.
QLineEdit* createField(PanelField field, QWidget* parent)
{
    if (field == PanelField::Port) {
        return new PortField(parent);
    }
    return new QLineEdit(parent);
}

} // namespace

ctrProviderSetup::ctrProviderSetup(const PanelDefinition& definition, const QString& subkey, QWidget* parent)
    : SetupPanel(parent), mStrSubkey(subkey)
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
        // A zero or negative maximum length leaves typing unlimited.
        if (kind.maxLength > 0) {
            ui::LimitTyping(field, kind.maxLength);
        }
        if (kind.secret) {
            field->setEchoMode(QLineEdit::Password);
            field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        }
        // The width is given in twips and only caps the field; without it the field grows with the
        // form.
        if (kind.width > 0) {
            field->setMaximumWidth(ui::Pixels(kind.width));
        }
        label->setBuddy(field);
        rows->addRow(label, field);
        // A hidden row is still built, loaded and saved; it is only not shown.
        rows->setRowVisible(field, !panelRow.hidden);
        mRows.append({&kind, panelRow.defaultText, label, field});
        // The hint row is added right after the URL row, so it sits directly beneath its field.
        if (panelRow.field == PanelField::Url) {
            AddUrlHint(rows, field, panelRow.defaultText);
        }
    }
}

void ctrProviderSetup::AddUrlHint(QFormLayout* rows, QLineEdit* field, const QString& defaultUrl)
{
    mUrlField = field;
    // The whole default URL is readable without scrolling.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(defaultUrl) + ui::Pixels(UrlMarginTwips));
    field->setPlaceholderText(defaultUrl);
    mUrlHint = new QLabel(this);
    mUrlHint->setObjectName(QStringLiteral("lblUrlHint"));
    // Plain text, so a host taken from what the user typed is never read as markup.
    mUrlHint->setTextFormat(Qt::PlainText);
    rows->addRow(mUrlHint);
    // Updates the hint on every edit, so it disappears as soon as the placeholder host is typed
    // over.
    connect(field, &QLineEdit::textChanged, this, &ctrProviderSetup::ShowUrlHint);
    field->installEventFilter(this);
}

QString ctrProviderSetup::PlaceholderHost() const
{
    // Empty when the URL's host is not a placeholder, and an empty result hides the hint.
    const QString host = bsHelper::ParseServiceUrl(mUrlField->text()).hostName;
    return bsHelper::IsPlaceholderHost(host) ? host : QString();
}

void ctrProviderSetup::ShowUrlHint()
{
    const QString host = PlaceholderHost();
    // Message 78 gets the host in place of its first argument.
    mUrlHint->setText(host.isEmpty() ? QString() : bsLanguage::GetText(UrlHint).arg(host));
    mUrlHint->setVisible(!host.isEmpty());
}

bool ctrProviderSetup::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a URL that still holds the placeholder host selects that host, so what is typed replaces it and the
    // provider's path stays.
    if (watched == mUrlField && event->type() == QEvent::FocusIn) {
        // Deferred to the next event-loop pass because the filter runs before the field's own
        // focus handling, which could otherwise replace the selection made here.
        QTimer::singleShot(0, this, [this] {
            const QString host = PlaceholderHost();
            // Searched case-insensitively; when the host is not found in the text, no selection is
            // made.
            const qsizetype start = mUrlField->text().indexOf(host, 0, Qt::CaseInsensitive);
            if (!host.isEmpty() && start >= 0) {
                mUrlField->setSelection(static_cast<int>(start), static_cast<int>(host.size()));
            }
        });
    }
    // The focus event is never consumed, so the field still handles it.
    return SetupPanel::eventFilter(watched, event);
}

void ctrProviderSetup::Init()
{
    for (const Row& row : std::as_const(mRows)) {
        // Rows whose kind has no caption message keep their design caption and get no tooltip.
        if (row.kind->captionMessage != 0) {
            ui::SetCaption(row.label, row.kind->captionMessage);
            ui::SetToolTip(row.field, row.kind->tooltipMessage);
        }
    }
    // The gateway's settings path: the main key and the subkey joined by a backslash.
    mStrKeyPath = clsSettings::MainKey() + QLatin1Char('\\') + mStrSubkey;
}

void ctrProviderSetup::ShowData()
{
    for (const Row& row : std::as_const(mRows)) {
        // A value that is not stored yet shows the row's default text.
        ui::SetWholeText(row.field, varnok::reg_GetSettingString(mStrKeyPath, row.kind->valueName, row.defaultText));
        // Shown from its beginning, as a long URL is read.
        row.field->setCursorPosition(0);
    }
    // Null when the definition has no URL row.
    if (mUrlField != nullptr) {
        ShowUrlHint();
    }
}

void ctrProviderSetup::SaveData()
{
    QList<bsHelper::SettingText> values;
    for (const Row& row : std::as_const(mRows)) {
        // Hidden rows are saved too, with whatever text they hold.
        values.append({mStrKeyPath, row.kind->valueName, row.field->text()});
    }
    bsHelper::SaveSettingTexts(values);
}
