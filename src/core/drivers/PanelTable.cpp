/*
 * Builds every provider panel's row list once, on first use, and serves it through Find, which
 * looks a panel up by its exact id, and Kind, which maps each PanelField to its storage name,
 * widget names, label messages and input limits. The rows of a definition say only which fields a
 * panel holds, in what order, with what default text and whether the row is hidden; everything
 * else about a field comes from Kind, so one field behaves alike on every panel. Both tables are
 * built once and live until the program ends.
 */
#include "core/drivers/PanelTable.h"

#include <algorithm>
#include <array>

namespace {

// Find compares ids exactly and case-sensitively, so the catalogue's panel ids must carry this
// same prefix and letter case.
QString panel(const char* name)
{
    return QStringLiteral("Pelmora.") + QLatin1String(name);
}

// The default service URL: "http://", a made-up gateway host of the provider, and the provider's path.
QString url(const char* host, const char* path)
{
    return QStringLiteral("http://") + QLatin1String(host) + QLatin1String(path);
}

// A visible row; without a second argument its default text is empty.
PanelRow row(PanelField field, const QString& defaultText = QString())
{
    return {field, defaultText, false};
}

// A hidden row never proposes a default text.
PanelRow hidden(PanelField field)
{
    return {field, QString(), true};
}

// URL, Account and Login, the rows every provider panel starts with.
QList<PanelRow> access(const QString& defaultUrl)
{
    return {row(PanelField::Url, defaultUrl), row(PanelField::Account), row(PanelField::Login)};
}

// The order of the rows in each list is the order of the panel's fields. Only the URL and Route
// rows propose defaults here; every other row starts empty when nothing is stored.
QList<PanelDefinition> makeDefinitions()
{
    using F = PanelField;
    // Appended where a provider stores a Sender value without showing the row; panels built with
    // only access() have no Sender row at all.
    const QList<PanelRow> hiddenSender = {hidden(F::Sender)};
    const QList<PanelRow> sender = {row(F::Sender)};
    // Unlike access(), Port sits between URL and Account, and the panel always ends with a hidden
    // Sender.
    const auto portPanel = [&](const QString& defaultUrl, const QString& defaultPort) {
        return QList<PanelRow>{row(F::Url, defaultUrl), row(F::Port, defaultPort), row(F::Account), row(F::Login),
                               hidden(F::Sender)};
    };
    // Find returns the first entry whose id matches, so a repeated panel id would hide every later
    // entry with that id.
    return {
        {panel("ctrSetupGWSMSAT"), access(url("xml.smsat.example", "/xml_interface/")) + hiddenSender},
        {panel("ctrSetupGWFirmenSMSAT"), access(url("gateway.firmensms.example", "/senden.php")) +
                                             QList<PanelRow>{row(F::Sender), row(F::Route, QStringLiteral("1"))}},
        {panel("ctrSetupGWEdisAT"), access(url("sms.edis.example", "/sms/")) + hiddenSender},
        {panel("ctrGWMassenversandDE"),
         access(url("gateway.massenversand.example", "/sms/sendsms.asp/")) + hiddenSender},
        {panel("ctrSerienSMSDE"), access(url("www.seriensms.example", "/cgi-perl/prepaid/private/smsversand.cgi/"))},
        {panel("ctrFitSMSDE"), access(url("gateway.fitsms.example", "/sms/http2sms.jsp")) + hiddenSender},
        {panel("ctrTopConceptsDe"), access(url("sms.topconcepts.example", "/gw/sms.pl")) + hiddenSender},
        {panel("ctrWekayCom"),
         access(url("api.wekay.example", "/")) + QList<PanelRow>{row(F::ApplicationID), hidden(F::Sender)}},
        {panel("ctrSMSCreatorDE"), access(url("api.smscreator.example", "/send.asmx/SendSimpleSMS"))},
        {panel("ctrECAllCH"), access(url("www.ecall.example", "/ecallurl/ecallurl.asp"))},
        {panel("ctrASPSMSCOM"), portPanel(url("xml.aspsms.example", "/xmlsvr.asp"), QStringLiteral("5061"))},
        {panel("ctrClickatellCom"),
         access(url("api.clickatell.example", "/http/sendmsg")) + QList<PanelRow>{row(F::Api), hidden(F::Sender)}},
        {panel("ctrSMSHostingIT"), access(url("sms.smshosting.example", "/invioSmsHttp.do")) + sender},
        {panel("ctrSMSItalyCom"), access(url("sms.smsitaly.example", "/bulk/send.asp")) + sender},
        {panel("ctr24xCom"), access(url("www.24x.example", "/sendsms/sendsms.aspx")) + sender},
        // This provider proposes neither a URL nor a port.
        {panel("ctrhslsmscom"), portPanel(QString(), QString())},
        {panel("ctrTeamMessageDe"),
         access(url("www.teammessage.example", "/mbr/sendtmsg.php")) + QList<PanelRow>{row(F::Sender), row(F::Team)}},
        {panel("ctrStandingWaveCoUk"), access(url("gateway.standingwave.example", "/sendMessage")) + sender},
        // The digits in the path belong to the provider's URL.
        {panel("ctrWeb_2_SmsDe"), access(url("gateway.web-2-sms.example", "/123456/send.php")) + hiddenSender},
        {panel("ctrHttpTextCom"), access(url("www.httptext.example", "/send-sms.php"))},
        {panel("ctrVFirstCom"), access(url("api.vfirst.example", "/psms/servlet/psms.Eservice2")) + hiddenSender},
    };
}

// The local static is built on the first call only; later calls return the same list, so the
// pointers Find hands out stay valid for the life of the program.
const QList<PanelDefinition>& definitions()
{
    static const QList<PanelDefinition> all = makeDefinitions();
    return all;
}

} // namespace

namespace PanelTable {

// A linear scan over about twenty entries; callers such as GatewaySetup::Rows turn nullptr into an
// empty row list.
const PanelDefinition* Find(const QString& panelId)
{
    const QList<PanelDefinition>& all = definitions();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& d) { return d.panelId == panelId; });
    return found != all.end() ? &*found : nullptr;
}

// The array has one entry per PanelField enumerator, nine in all, so a new field needs its entry
// at the same position as its enumerator. Members left out take the struct's defaults: no caption
// or tooltip message, full row width, no length limit, not secret.
const PanelFieldKind& Kind(PanelField field)
{
    // In the order of PanelField.
    static const std::array<PanelFieldKind, 9> kinds = {{
        {.valueName = QStringLiteral("URL"),
         .fieldName = QStringLiteral("txUrl"),
         .labelName = QStringLiteral("lblURL"),
         .designCaption = QStringLiteral("URL"),
         .captionMessage = 38,
         .tooltipMessage = 39},
        {.valueName = QStringLiteral("Port"),
         .fieldName = QStringLiteral("txPort"),
         .labelName = QStringLiteral("lblPort"),
         .designCaption = QStringLiteral("Port"),
         .captionMessage = 40,
         .tooltipMessage = 41,
         .width = 825,
         .maxLength = 5},
        {.valueName = QStringLiteral("Account"),
         .fieldName = QStringLiteral("txAccount"),
         .labelName = QStringLiteral("lblAccount"),
         .designCaption = QStringLiteral("Acount-Email"),
         .captionMessage = 42,
         .tooltipMessage = 43},
        {.valueName = QStringLiteral("Login"),
         .fieldName = QStringLiteral("txLogin"),
         .labelName = QStringLiteral("lblLogin"),
         .designCaption = QStringLiteral("Login"),
         .captionMessage = 44,
         .tooltipMessage = 45,
         .secret = true},
        {.valueName = QStringLiteral("Sender"),
         .fieldName = QStringLiteral("txSender"),
         .labelName = QStringLiteral("lblSender"),
         .designCaption = QStringLiteral("Sender"),
         .captionMessage = 46,
         .tooltipMessage = 47},
        {.valueName = QStringLiteral("API"),
         .fieldName = QStringLiteral("txApi"),
         .labelName = QStringLiteral("lblAPI"),
         .designCaption = QStringLiteral("API Product ID"),
         .secret = true},
        {.valueName = QStringLiteral("Route"),
         .fieldName = QStringLiteral("txRoute"),
         .labelName = QStringLiteral("lblRoute"),
         .designCaption = QStringLiteral("Route"),
         .captionMessage = 48,
         .tooltipMessage = 49,
         .width = 465,
         .maxLength = 2},
        {.valueName = QStringLiteral("Team"),
         .fieldName = QStringLiteral("txTeam"),
         .labelName = QStringLiteral("lblTeam"),
         .designCaption = QStringLiteral("Team-Email")},
        {.valueName = QStringLiteral("ApplicationID"),
         .fieldName = QStringLiteral("txApplicationID"),
         .labelName = QStringLiteral("lblApplicationID"),
         .designCaption = QStringLiteral("Application-ID"),
         .secret = true},
    }};
    // The enumerator's value is the index: PanelField::Route is 6 and gives the Route kind, 465
    // twips wide and at most 2 characters; the field must be one of the nine enumerators.
    return kinds[static_cast<std::size_t>(field)];
}

} // namespace PanelTable
