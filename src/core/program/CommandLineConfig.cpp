#include "core/program/CommandLineConfig.h"

#include "core/drivers/GatewayCatalogue.h"
#include "core/drivers/GatewaySetup.h"
#include "core/platform/ProgramError.h"
#include "core/program/Terminal.h"
#include "core/services/MessageText.h"
#include "core/services/SettingTexts.h"
#include "core/services/SettingsStore.h"
#include "core/services/bsLanguage.h"
#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "core/transport/ServiceUrl.h"

#include <algorithm>
#include <optional>

namespace {

enum ExitCode
{
    Done = 0,
    Failed = 1,
    BadUsage = 2
};

namespace Msg {
constexpr qint32 NoSetupNeeded = 36;
constexpr qint32 SettingsNotSaved = 72;
constexpr qint32 ReplacePlaceholder = 78;
constexpr qint32 Usage = 100;
constexpr qint32 UnknownGateway = 101;
constexpr qint32 UnknownValue = 102;
constexpr qint32 SecretOnCommandLine = 103;
constexpr qint32 ValueWanted = 104;
constexpr qint32 GivenTwice = 105;
constexpr qint32 NotAPort = 106;
constexpr qint32 TooLong = 107;
constexpr qint32 NotStorable = 108;
constexpr qint32 NoInputLine = 109;
constexpr qint32 ValueNeeded = 110;
constexpr qint32 UnusableUrl = 111;
constexpr qint32 Prompt = 112;
constexpr qint32 Stored = 113;
constexpr qint32 GatewayInUse = 114;
constexpr qint32 NotStored = 115;
constexpr qint32 Empty = 116;
constexpr qint32 InUseLegend = 117;
constexpr qint32 StillMissing = 118;
constexpr qint32 SecretNotStorable = 119;
} // namespace Msg

// What a secret value shows instead of its text, whatever its length.
const QString Mask = QStringLiteral("********");
const QString ListSeparator = QStringLiteral(", ");

// The label as the setup dialog lists it, without the blank that sorts the null gateway first.
QString labelOf(const GatewayEntry& entry)
{
    return entry.label.trimmed();
}

// The row named by its number or, in any letter case, by its label.
const GatewayEntry* findGateway(const QString& name)
{
    if (!name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; })) {
        bool isNumber = false;
        const int number = name.toInt(&isNumber);
        return isNumber ? GatewayCatalogue::Find(number) : nullptr;
    }
    const std::span<const GatewayEntry> entries = GatewayCatalogue::Entries();
    const auto found = std::find_if(entries.begin(), entries.end(), [&name](const GatewayEntry& entry) {
        return labelOf(entry).compare(name, Qt::CaseInsensitive) == 0;
    });
    return found != entries.end() ? &*found : nullptr;
}

// The gateway of the "Interface" setting; the null gateway for a number outside the table, as the program takes it.
const GatewayEntry& currentGateway()
{
    const GatewayEntry* entry = GatewayCatalogue::Find(clsSettings().Interface());
    return entry != nullptr ? *entry : *GatewayCatalogue::Find(GatewayCatalogue::NullGateway);
}

// The stored text of a value; nothing when none is stored. An absent value reads as whichever default is asked for.
std::optional<QString> storedText(const QString& key, const QString& name)
{
    const QString first = varnok::reg_GetSettingString(key, name, QStringLiteral("0"));
    if (first != QStringLiteral("0") || varnok::reg_GetSettingString(key, name, QStringLiteral("1")) == first) {
        return first;
    }
    return std::nullopt;
}

QString valueNameOf(const PanelRow& row)
{
    return PanelTable::Kind(row.field).valueName;
}

// The value names of the row, in brackets those it can send without; message 36 when it has none.
QString neededValues(const GatewayEntry& entry)
{
    const QList<PanelRow> rows = GatewaySetup::Rows(entry);
    if (rows.isEmpty()) {
        return bsLanguage::GetText(Msg::NoSetupNeeded);
    }
    // With every value empty, the missing ones are the ones it needs.
    const QStringList needed = GatewaySetup::MissingValues(entry, [](const QString&) { return QString(); });
    QStringList names;
    for (const PanelRow& row : rows) {
        const QString name = valueNameOf(row);
        names.append(needed.contains(name) ? name : u'(' + name + u')');
    }
    return names.join(ListSeparator);
}

// Prints the lines on standard output; Failed when they could not all be written.
int printAll(const QStringList& lines)
{
    bool printed = true;
    for (const QString& line : lines) {
        printed = bsHelper::PrintLine(stdout, line) && printed;
    }
    return printed ? Done : Failed;
}

int list()
{
    const qint32 current = currentGateway().number;
    const std::span<const GatewayEntry> entries = GatewayCatalogue::Entries();
    qsizetype width = 0;
    for (const GatewayEntry& entry : entries) {
        width = std::max(width, labelOf(entry).size());
    }
    QStringList lines;
    for (const GatewayEntry& entry : entries) {
        lines.append((entry.number == current ? QStringLiteral("* ") : QStringLiteral("  ")) +
                     QString::number(entry.number).rightJustified(2) + QStringLiteral("  ") +
                     labelOf(entry).leftJustified(width) + QStringLiteral("  ") + neededValues(entry));
    }
    lines.append(bsLanguage::GetText(Msg::InUseLegend));
    return printAll(lines);
}

int show()
{
    const GatewayEntry& entry = currentGateway();
    const QString key = GatewaySetup::Key(entry);
    QStringList lines{bsLanguage::GetText(Msg::GatewayInUse).arg(QString::number(entry.number), labelOf(entry))};
    const QList<PanelRow> rows = GatewaySetup::Rows(entry);
    if (rows.isEmpty()) {
        lines.append(QStringLiteral("  ") + bsLanguage::GetText(Msg::NoSetupNeeded));
    }
    qsizetype width = 0;
    for (const PanelRow& row : rows) {
        width = std::max(width, valueNameOf(row).size());
    }
    for (const PanelRow& row : rows) {
        const PanelFieldKind& kind = PanelTable::Kind(row.field);
        const std::optional<QString> stored = storedText(key, kind.valueName);
        const QString text = stored.value_or(row.defaultText);
        QString shown = text.isEmpty() ? bsLanguage::GetText(Msg::Empty) : kind.secret ? Mask : text;
        if (!stored) {
            shown += u' ' + bsLanguage::GetText(Msg::NotStored);
        }
        lines.append(QStringLiteral("  ") + kind.valueName.leftJustified(width) + QStringLiteral("  ") + shown);
    }
    // What a send would miss: the driver reads the stored values, and nothing for a value not stored.
    const QStringList missing = GatewaySetup::MissingValues(
        entry, [&key](const QString& name) { return varnok::reg_GetSettingString(key, name, QString()); });
    if (!missing.isEmpty()) {
        lines.append(bsLanguage::GetText(Msg::StillMissing).arg(missing.join(ListSeparator)));
    }
    return printAll(lines);
}

// Where `set` takes a value's text from.
enum class Source
{
    // Kept as stored, else the panel's default.
    Store,
    // From the command line, or a secret read from standard input.
    Given,
    // A secret named alone, before it is read.
    InputToRead
};

// A value of the chosen gateway as `set` stores it.
struct Value
{
    const PanelFieldKind* kind;
    QString defaultText;
    Source source = Source::Store;
    // The text from the command line or standard input.
    QString given{};
};

// Why the typed text cannot be stored as the value: the setup panel's rules for its field, and the settings
// store's code page. Empty when it can.
QString typedProblem(const PanelFieldKind& kind, const QString& text)
{
    switch (GatewaySetup::CheckTyped(kind, text)) {
    case GatewaySetup::TypedProblem::NotAPort:
        return bsLanguage::GetText(Msg::NotAPort).arg(kind.valueName, text);
    case GatewaySetup::TypedProblem::TooLong:
        return bsLanguage::GetText(Msg::TooLong).arg(kind.valueName, QString::number(kind.maxLength));
    case GatewaySetup::TypedProblem::None:
        break;
    }
    const QString missing = bsHelper::MissingCharacterNames(text);
    if (missing.isEmpty()) {
        return {};
    }
    // Naming a secret's characters would show part of it.
    return kind.secret ? bsLanguage::GetText(Msg::SecretNotStorable).arg(kind.valueName)
                       : bsLanguage::GetText(Msg::NotStorable).arg(kind.valueName, missing);
}

// Takes each NAME=VALUE and each secret named alone into the values, and the secrets to read, in the order named,
// into readOrder. Why not, when an argument cannot be taken.
QString takeArguments(const GatewayEntry& entry, const QStringList& arguments, QList<Value>& values,
                      QList<qsizetype>& readOrder)
{
    for (const QString& argument : arguments) {
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        const auto found = std::find_if(values.begin(), values.end(), [&name](const Value& value) {
            return value.kind->valueName.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == values.end()) {
            return bsLanguage::GetText(Msg::UnknownValue).arg(labelOf(entry), name, neededValues(entry));
        }
        const QString& properName = found->kind->valueName;
        if (found->source != Source::Store) {
            return bsLanguage::GetText(Msg::GivenTwice).arg(properName);
        }
        if (found->kind->secret) {
            if (equals >= 0) {
                return bsLanguage::GetText(Msg::SecretOnCommandLine).arg(properName);
            }
            found->source = Source::InputToRead;
            readOrder.append(found - values.begin());
            continue;
        }
        if (equals < 0) {
            return bsLanguage::GetText(Msg::ValueWanted).arg(properName);
        }
        found->source = Source::Given;
        found->given = bsHelper::OutgoingText(argument.mid(equals + 1));
        if (const QString problem = typedProblem(*found->kind, found->given); !problem.isEmpty()) {
            return problem;
        }
    }
    return {};
}

// Reads the secrets named alone from standard input, one line each. Why not, when one cannot be taken.
QString readSecrets(const GatewayEntry& entry, QList<Value>& values, const QList<qsizetype>& readOrder)
{
    for (const qsizetype index : readOrder) {
        Value& value = values[index];
        const QString& name = value.kind->valueName;
        const std::optional<QString> line =
            bsHelper::ReadHiddenLine(bsLanguage::GetText(Msg::Prompt).arg(name, labelOf(entry)));
        if (!line) {
            return bsLanguage::GetText(Msg::NoInputLine).arg(name);
        }
        value.source = Source::Given;
        value.given = bsHelper::OutgoingText(*line);
        if (const QString problem = typedProblem(*value.kind, value.given); !problem.isEmpty()) {
            return problem;
        }
    }
    return {};
}

// The text each value is stored with: as given, else as stored, else the panel's default, as the setup dialog's OK
// saves it. A secret still to be read stands as a text that is not empty.
QList<bsHelper::SettingText> textsToStore(const GatewayEntry& entry, const QList<Value>& values)
{
    const QString key = GatewaySetup::Key(entry);
    QList<bsHelper::SettingText> texts;
    for (const Value& value : values) {
        const QString& name = value.kind->valueName;
        switch (value.source) {
        case Source::Store:
            texts.append({key, name, varnok::reg_GetSettingString(key, name, value.defaultText)});
            break;
        case Source::InputToRead:
            texts.append({key, name, Mask});
            break;
        case Source::Given:
            texts.append({key, name, value.given});
            break;
        }
    }
    return texts;
}

// Why the gateway could not send with these texts: the first value it needs that is empty or unusable. Empty when
// it could.
QString missingProblem(const GatewayEntry& entry, const QList<bsHelper::SettingText>& texts)
{
    const auto textOf = [&texts](const QString& name) {
        const auto found = std::find_if(texts.begin(), texts.end(),
                                        [&name](const bsHelper::SettingText& text) { return text.name == name; });
        return found != texts.end() ? found->text : QString();
    };
    const QStringList missing = GatewaySetup::MissingValues(entry, textOf);
    if (missing.isEmpty()) {
        return {};
    }
    const QString& name = missing.first();
    const QString text = textOf(name);
    if (text.isEmpty()) {
        return bsLanguage::GetText(Msg::ValueNeeded).arg(labelOf(entry), name);
    }
    if (name == QStringLiteral("URL")) {
        const QString host = bsHelper::ParseServiceUrl(text).hostName;
        return bsHelper::IsPlaceholderHost(host)
                   ? name + QStringLiteral(": ") + bsLanguage::GetText(Msg::ReplacePlaceholder).arg(host)
                   : bsLanguage::GetText(Msg::UnusableUrl).arg(name, text);
    }
    return bsLanguage::GetText(Msg::NotAPort).arg(name, text);
}

int refuse(const QString& problem)
{
    bsHelper::PrintLine(stderr, problem);
    return BadUsage;
}

int set(const QStringList& arguments)
{
    const GatewayEntry* entry = findGateway(arguments.first());
    if (entry == nullptr) {
        return refuse(bsLanguage::GetText(Msg::UnknownGateway).arg(arguments.first()));
    }
    QList<Value> values;
    for (const PanelRow& row : GatewaySetup::Rows(*entry)) {
        values.append({&PanelTable::Kind(row.field), row.defaultText});
    }
    QList<qsizetype> readOrder;
    QString problem = takeArguments(*entry, arguments.mid(1), values, readOrder);
    // Everything that can be checked is checked before a secret is asked for, and again once it is read.
    if (problem.isEmpty()) {
        problem = missingProblem(*entry, textsToStore(*entry, values));
    }
    if (problem.isEmpty()) {
        problem = readSecrets(*entry, values, readOrder);
    }
    if (problem.isEmpty()) {
        problem = missingProblem(*entry, textsToStore(*entry, values));
    }
    if (!problem.isEmpty()) {
        return refuse(problem);
    }
    QList<bsHelper::SettingText> texts = textsToStore(*entry, values);
    texts.append({clsSettings::MainKey(), QStringLiteral("Interface"), QString::number(entry->number)});
    try {
        bsHelper::SaveSettingTexts(texts);
    } catch (const ProgramError&) {
        bsHelper::PrintLine(stderr, bsLanguage::GetText(Msg::SettingsNotSaved));
        return Failed;
    }
    bsHelper::PrintLine(stdout, bsLanguage::GetText(Msg::Stored).arg(labelOf(*entry), QString::number(entry->number)));
    return Done;
}

} // namespace

namespace CommandLineConfig {

bool IsRequested(const QString& firstArgument)
{
    return firstArgument == QStringLiteral("--config");
}

int Run(const QStringList& arguments)
{
    bsHelper::UseStoredLanguage();
    const QString subcommand = arguments.value(0);
    const bool known =
        (arguments.size() == 1 && (subcommand == QStringLiteral("list") || subcommand == QStringLiteral("show"))) ||
        (arguments.size() >= 2 && subcommand == QStringLiteral("set"));
    if (!known) {
        return refuse(bsLanguage::GetText(Msg::Usage));
    }
    if (const QString problem = bsHelper::SettingsStoreProblem(); !problem.isEmpty()) {
        bsHelper::PrintLine(stderr, problem);
        return Failed;
    }
    try {
        if (subcommand == QStringLiteral("list")) {
            return list();
        }
        if (subcommand == QStringLiteral("show")) {
            return show();
        }
        return set(arguments.mid(1));
    } catch (...) {
        bsHelper::PrintLine(stderr, CurrentErrorDescription());
        return Failed;
    }
}

} // namespace CommandLineConfig
