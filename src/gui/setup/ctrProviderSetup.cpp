#include "gui/setup/ctrProviderSetup.h"

#include "core/platform/IgnoreErrors.h"
#include "core/platform/ProgramError.h"
#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "gui/setup/PortField.h"
#include "gui/widgets/CatalogueText.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/TypingLimit.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int RowStep = 630;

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
    const int labelLeft = definition.nearLeftEdge ? 45 : 90;
    const int fieldLeft = definition.nearLeftEdge ? 0 : 45;
    for (qsizetype index = 0; index < definition.rows.size(); ++index) {
        const PanelRow& panelRow = definition.rows[index];
        const PanelFieldKind& kind = PanelTable::Kind(panelRow.field);
        const bool lastRow = index == definition.rows.size() - 1;
        const int top = RowStep * static_cast<int>(index) + (lastRow ? definition.lastRowShift : 0);

        auto* label = new QLabel(kind.designCaption, this);
        label->setObjectName(kind.labelName);
        label->move(ui::Pixels(labelLeft), ui::Pixels(45 + top));
        label->adjustSize();

        QLineEdit* field = createField(panelRow.field, this);
        field->setObjectName(kind.fieldName);
        if (kind.maxLength > 0) {
            ui::LimitTyping(field, kind.maxLength);
        }
        if (kind.secret) {
            field->setEchoMode(QLineEdit::Password);
            field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        }
        // Never lower than the font needs, so no text is cut off.
        const int height = std::max(ui::Pixels(definition.fieldHeight), field->sizeHint().height());
        field->setGeometry(ui::Pixels(fieldLeft), ui::Pixels(315 + top), ui::Pixels(kind.width), height);
        label->setBuddy(field);

        label->setHidden(panelRow.hidden);
        field->setHidden(panelRow.hidden);
        mRows.append({&kind, panelRow.defaultText, label, field});
    }
}

void ctrProviderSetup::Init()
{
    for (const Row& row : std::as_const(mRows)) {
        if (row.kind->captionMessage != 0) {
            ui::SetCaption(row.label, row.kind->captionMessage);
            row.label->adjustSize();
            ui::SetToolTip(row.field, row.kind->tooltipMessage);
        }
    }
    mStrKeyPath = clsSettings::MainKey() + QLatin1Char('\\') + mStrSubkey;
}

void ctrProviderSetup::ShowData()
{
    for (const Row& row : std::as_const(mRows)) {
        ui::SetWholeText(row.field, varnok::reg_GetSettingString(mStrKeyPath, row.kind->valueName, row.defaultText));
        // Shown from its beginning, as a long URL is read.
        row.field->setCursorPosition(0);
    }
}

void ctrProviderSetup::SaveData()
{
    QList<std::pair<QString, QString>> earlier;
    for (const Row& row : std::as_const(mRows)) {
        const QString& name = row.kind->valueName;
        const QString before = varnok::reg_GetSettingString(mStrKeyPath, name, QString());
        if (varnok::reg_SaveSettingString(mStrKeyPath, name, row.field->text()) != 0) {
            for (const auto& [writtenName, text] : std::as_const(earlier)) {
                bsHelper::IgnoreErrors([&] { varnok::reg_SaveSettingString(mStrKeyPath, writtenName, text); });
            }
            throw ProgramError(ErrorNumber::PathFileAccess, QStringLiteral("varnok"),
                               QStringLiteral("The settings could not be saved (value \"") + name +
                                   QStringLiteral("\" under ") + mStrKeyPath + QStringLiteral(")."));
        }
        earlier.append({name, before});
    }
}
