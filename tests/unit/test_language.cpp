/*
 * Tests the bsLanguage text catalogue. EnglishText and GermanText return the fixed text for a
 * number, and GetText chooses between them by the global CurrentLanguage, falling back to the
 * caller's default when the number has no entry. Expected holds every entry the tests check, and
 * Unassigned holds numbers that have none. The fixture resets CurrentLanguage to 0 after each
 * test, because the tests change that shared global.
 */
#include "core/services/bsLanguage.h"
#include "core/services/globals.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One catalogue entry: its number and its exact text in each language. The texts are UTF-16
// literals so that accented and typographic characters compare character by character with no
// decoding step.
struct Row
{
    // The catalogue number. Expected skips some numbers, such as 9 to 12, 15 and 16, which appear
    // in Unassigned instead.
    qint32 id;
    // Compared exactly, including trailing spaces, "\r\n" breaks, "&" access-key markers and "%1"
    // placeholders.
    const char16_t* english;
    // The German text of the same entry. Some entries have the same text in both languages, and
    // several hold "%1" or "%2" placeholders in the same places as the English ones.
    const char16_t* german;
};

// Every catalogue text as the program must show it; "\r\n" is the line break inside a text.
const Row Expected[] = {
    {0, u"Cannot write to 'My Documents'", u"Kein (Schreib-)Zugriff auf 'Eigene-Dateien'!"},
    {1, u"Autostart", u"Automatisch starten"},
    {2, u"Start programme with computer", u"Soll das Programm automatisch gestarten werden?"},
    {3, u"Create log-file", u"Ablauf protokollieren"},
    {4, u"Create a log-file (for the hotline)?", u"Programmablauf (für die Hotline) protokollieren?"},
    {5, u"Log SMS sendings", u"SMS Versand protokollieren"},
    {6, u"Log all SMS sendings to a file?", u"Soll der SMS Versand protokolliert werden?"},
    {7, u"Show as symbol", u"Als Symbol anzeigen"},
    {8, u"Hide programme to the systray?", u"Programm nur im Systray anzeigen?"},
    {13, u"&OK", u"&OK"},
    {14, u"&Cancel", u"&Abbruch"},
    {17, u"Send SMS manually", u"Manueller SMS Versand"},
    {18, u"SMS-Gateway", u"SMS-Gateway"},
    {19, u"Change", u"Ändern"},
    {20, u"This is the gateway used for SMS sending", u"Zeigt das eingestellte SMS Gateway an"},
    {21, u"Select the gateway for SMS sending", u"Ändern des eingestellten SMS Gateway"},
    {22, u"Countrycode", u"Landesvorwahl"},
    {23, u"International countrycode (e.g. 001=USA, 0044=UK)",
     u"Internationale Landesvorwahl (0041=Deutschland, 0043=Österreich, 0041=Schweiz)"},
    {24, u"Enter the countrycode\r\ne.g. 001=USA, 0044=UK",
     u"Geben Sie Ihre Landesvorwahl ein. \r\nZ.B. 0041=Deutschland, 0043=Österreich, 0041=Schweiz"},
    {25, u"[Activation]", u"[Aktivierung]"},
    {26, u"SMS Templates", u"SMS Vorlagen"},
    {27, u"Managing SMS - Templates", u"Verwalten der SMS-Vorlagen"},
    {28, u"SMS Templates", u"SMS Vorlagen"},
    {29, u"Do you want to quit this programme?", u"Programm beenden?"},
    {30, u"Please setup the interface first!", u"Nötige Angaben fehlen, Schnittstelle einrichten!"},
    {31, u"Cannot connect to server", u"Keine Verbindung zum Server"},
    {32, u"Error while sending data", u"Fehler bei Datenübertragung"},
    {33, u"No response from server", u"Keine Rückmeldung vom Server"},
    {34, u"Unknown or unexpected answer received form server", u"Unerwartete/nicht erkannte Rückmeldung vom Server"},
    {35, u"Server response: ", u"Rückmeldung des Servers: "},
    {36, u"No setup needed", u"Keine Einstellungen nötig"},
    {37, u"Select the gateway for sending SMS", u"Auswahl der Schnittstelle für den SMS-Versand"},
    {38, u"Internet URL", u"Netzadresse"},
    {39, u"Enter URL (webpage) of the service", u"Angabe der Internetadresse (URL), die den Dienst bereitstellt"},
    {40, u"Port", u"Port"},
    {41, u"Enter the port-number used by the service", u"Angababe der Portnummer, welche der Dienst verwendet"},
    {42, u"Account", u"Zugangs-Kennung/Email"},
    {43, u"Enter account or email (ask provider!) ",
     u"Angabe der Zugangskennung oder Emailadresse, die mit dem Dienstprovider vereinbart wurde"},
    {44, u"Password", u"Zugangs-Kennwort"},
    {45, u"Enter the password for the service", u"Kennwort für den Dienst"},
    {46, u"Sender", u"Absenderkennung"},
    {47, u"Enter phone or name", u"Absenderkennung, für den SMS-Versand"},
    {48, u"Route", u"Route"},
    {49, u"Enter route (leave empty or ask your provider)", u"Route (leer lassen oder bei Provider erfragen)"},
    {50, u"[Mousebutton]", u"[Maustasten]"},
    {51, u"Left", u"Links"},
    {52, u"Right", u"Rechts"},
    {53, u"Middle", u"Mitte"},
    {54, u"[Key]", u"[Schalttaste]"},
    {55, u"Alt", u"Alt"},
    {56, u"Ctrl", u"Strg"},
    {57, u"Shift", u"Umschalt"},
    {58, u"SMS send successfully", u"SMS versandt"},
    {59, u"Configuring the SMS Gateway", u"Angaben zum SMS Gateway"},
    {60, u"Save data", u"Eingaben speichern"},
    {61, u"Close window, don't save settings", u"Fenster schliessen, Änderungen nicht übernehmen"},
    {62, u"Send an SMS", u"SMS Versand"},
    {63, u"Receiver", u"Empfänger"},
    {64, u"Enter mobile-phone-number", u"Mobiltelefonnummer des Empfängers"},
    {65, u"Send SMS now", u"SMS jetzt versenden"},
    {66, u"Close window, don't send SMS", u"Fenster schliessen, keine SMS senden"},
    {67, u"Select a template", u"Vorlage für den Versand auswählen"},
    {68, u"Message", u"Nachricht"},
    {69, u"Enter message to send", u"Nachricht, die gesendet werden soll"},
    {70, u"Not a valid number!", u"Keine gültige Mobilrufnummer!"},
    {71, u"No text!", u"Kein Text angegeben!"},
    {72, u"The settings could not be saved.", u"Die Einstellungen konnten nicht gespeichert werden."},
    {73, u"These characters cannot be sent in an SMS:", u"Diese Zeichen können per SMS nicht gesendet werden:"},
    {74, u"Send SMS…", u"SMS senden…"},
    {75, u"Show Pelmora", u"Pelmora anzeigen"},
    {76, u"Quit", u"Beenden"},
    {77, u"sends text messages through web SMS gateways.", u"versendet SMS über Web-SMS-Gateways."},
    {78, u"Replace \u201c%1\u201d with your provider's server.",
     u"Ersetzen Sie \u201e%1\u201c durch den Server Ihres Anbieters."},
    {79, u"Shortened to %1 characters.", u"Auf %1 Zeichen gekürzt."},
    {80, u"Enter your country code in the main window first",
     u"Bitte zuerst im Hauptfenster die Landesvorwahl eintragen"},
    {81, u"Unknown country code", u"Unbekannte Landesvorwahl"},
    {82, u"Too few digits for a number of this country", u"Zu wenige Ziffern für eine Rufnummer dieses Landes"},
    {83, u"Too many digits for a number of this country", u"Zu viele Ziffern für eine Rufnummer dieses Landes"},
    {84, u"No number of this country has this many digits", u"Keine Rufnummer dieses Landes hat so viele Ziffern"},
    {90, u"cancelled while waiting for the gateway", u"beim Warten auf das Gateway abgebrochen"},
    {91, u"The message was cancelled while waiting for the gateway. The provider may still deliver it.",
     u"Die Nachricht wurde beim Warten auf das Gateway abgebrochen. Der Anbieter kann sie trotzdem noch zustellen."},
    {92,
     u"Usage: pelmora [--send NUMBER TEXT | --config list|show|set ... | --selection | LINK | --help | --version]\n"
     u"Without arguments Pelmora starts with its window or its icon in the notification area.\n"
     u"  --send NUMBER TEXT  sends one message through the configured gateway and prints the answer;\n"
     u"                      exit code 0 sent, 1 refused or failed, 2 bad usage or input\n"
     u"  --config list       lists the gateways with their numbers and values, the one in use marked\n"
     u"  --config show       shows the gateway in use and its values, secret ones masked\n"
     u"  --config set GATEWAY [NAME=VALUE ...] [SECRET ...]\n"
     u"                      chooses the gateway (number or name) and stores its values; a secret value\n"
     u"                      (Login, API, ApplicationID) is named alone and read from standard input;\n"
     u"                      exit code 0 stored, 1 not saved, 2 bad usage or input\n"
     u"  tel:NUMBER, sms:NUMBER?body=TEXT\n"
     u"                      opens the send dialog with the link's number and text\n"
     u"  --selection         opens the send dialog with the number selected last\n"
     u"  --help, -h          shows this text\n"
     u"  --version           shows the version",
     u"Aufruf: pelmora [--send NUMMER TEXT | --config list|show|set ... | --selection | LINK | --help | --version]\n"
     u"Ohne Angaben startet Pelmora mit seinem Fenster oder seinem Symbol im Infobereich.\n"
     u"  --send NUMMER TEXT  sendet eine Nachricht über das eingestellte Gateway und zeigt die Antwort;\n"
     u"                      Rückgabewert 0 gesendet, 1 abgelehnt oder fehlgeschlagen, 2 falscher Aufruf\n"
     u"  --config list       zeigt die Gateways mit Nummern und Werten, das verwendete markiert\n"
     u"  --config show       zeigt das verwendete Gateway und seine Werte, geheime verdeckt\n"
     u"  --config set GATEWAY [NAME=WERT ...] [GEHEIM ...]\n"
     u"                      wählt das Gateway (Nummer oder Name) und speichert seine Werte; ein geheimer\n"
     u"                      Wert (Login, API, ApplicationID) wird nur genannt und von der Standardeingabe\n"
     u"                      gelesen; Rückgabewert 0 gespeichert, 1 nicht gespeichert, 2 falscher Aufruf\n"
     u"  tel:NUMMER, sms:NUMMER?body=TEXT\n"
     u"                      öffnet den Sendedialog mit Nummer und Text des Links\n"
     u"  --selection         öffnet den Sendedialog mit der zuletzt markierten Nummer\n"
     u"  --help, -h          zeigt diesen Text\n"
     u"  --version           zeigt die Version"},
    {93, u"no display: the windows cannot be shown here, use --send to send without one",
     u"keine Anzeige: die Fenster k\u00f6nnen hier nicht gezeigt werden, mit --send wird ohne Anzeige gesendet"},
    {100, u"Usage: pelmora --config list | show | set GATEWAY [NAME=VALUE ...] [SECRET ...]",
     u"Aufruf: pelmora --config list | show | set GATEWAY [NAME=WERT ...] [GEHEIM ...]"},
    {101, u"No gateway \u201c%1\u201d: give its number from 0 to 22 or its name as pelmora --config list shows them.",
     u"Kein Gateway \u201e%1\u201c: seine Nummer von 0 bis 22 oder seinen Namen angeben, wie pelmora --config list sie "
     u"zeigt."},
    {102, u"%1 has no value \u201c%2\u201d; its values: %3", u"%1 hat keinen Wert \u201e%2\u201c; seine Werte: %3"},
    {103, u"%1 is secret and never taken from the command line: name it alone and give it on standard input.",
     u"%1 ist geheim und wird nie von der Befehlszeile genommen: nur den Namen angeben und den Wert über die "
     u"Standardeingabe."},
    {104, u"%1 needs a value: %1=VALUE", u"%1 braucht einen Wert: %1=WERT"},
    {105, u"%1 is given more than once.", u"%1 ist mehrfach angegeben."},
    {106, u"%1 must be a number from 1 to 65535, not \u201c%2\u201d.",
     u"%1 muss eine Zahl von 1 bis 65535 sein, nicht \u201e%2\u201c."},
    {107, u"%1 may hold at most %2 characters.", u"%1 darf höchstens %2 Zeichen enthalten."},
    {108, u"These characters of %1 cannot be stored: %2", u"Diese Zeichen von %1 können nicht gespeichert werden: %2"},
    {109, u"Standard input holds no line for %1.", u"Die Standardeingabe enthält keine Zeile für %1."},
    {110, u"%1 cannot send without a value for %2.", u"%1 kann ohne einen Wert für %2 nicht senden."},
    {111, u"%1 is not an http:// or https:// address with a server: \u201c%2\u201d",
     u"%1 ist keine http://- oder https://-Adresse mit Server: \u201e%2\u201c"},
    {112, u"%1 for %2: ", u"%1 für %2: "},
    {113, u"%1 (%2) is the gateway now and its values are stored. A running Pelmora uses them after a restart.",
     u"%1 (%2) ist jetzt das Gateway, seine Werte sind gespeichert. Ein laufendes Pelmora verwendet sie nach einem "
     u"Neustart."},
    {114, u"Gateway in use: %1 %2", u"Verwendetes Gateway: %1 %2"},
    {115, u"(default, not stored)", u"(Vorgabe, nicht gespeichert)"},
    {116, u"(empty)", u"(leer)"},
    {117, u"* the gateway in use", u"* das verwendete Gateway"},
    {118, u"Still missing before a send: %1", u"Vor dem Senden fehlt noch: %1"},
    {119, u"%1 holds characters that cannot be stored.", u"%1 enthält Zeichen, die nicht gespeichert werden können."},
    {120, u"first of %1 recipients in the link", u"erster von %1 Empf\u00e4ngern im Link"},
    {130,
     u"On Wayland the click reaches only X11 applications; elsewhere, select a number and use a keyboard shortcut "
     u"(Help: F1).",
     u"Unter Wayland erreicht der Klick nur X11-Programme; sonst die Nummer markieren und ein Tastenk\u00fcrzel "
     u"verwenden (Hilfe: F1)."},
    {131,
     u"On Wayland the click cannot reach other applications here; select a number and use a keyboard shortcut "
     u"(Help: F1).",
     u"Unter Wayland erreicht der Klick hier keine anderen Programme; die Nummer markieren und ein Tastenk\u00fcrzel "
     u"verwenden (Hilfe: F1)."},
};

// Numbers without an entry in either table.
const qint32 Unassigned[] = {-1, 9, 10, 11, 12, 15, 16, 1000};

// The only shared state the tests touch is CurrentLanguage, so the fixture needs no SetUp.
class LanguageTest : public ::testing::Test
{
protected:
    // Sets CurrentLanguage back to 0; the test on other language numbers shows that 0 reads as
    // English.
    void TearDown() override { CurrentLanguage = 0; }
};

} // namespace

TEST_F(LanguageTest, EveryEntryReadsExactlyInBothLanguages)
{
    // Each row is checked four ways: both direct lookups, then GetText under each language. A
    // wrong table and a wrong language choice both show up with the row's id.
    for (const Row& row : Expected) {
        // fromUtf16 reads the literal up to its terminating zero, so the whole text, line breaks
        // included, takes part in the comparison.
        const QString english = QString::fromUtf16(row.english);
        const QString german = QString::fromUtf16(row.german);
        EXPECT_EQ(bsLanguage::EnglishText(row.id), english) << row.id;
        EXPECT_EQ(bsLanguage::GermanText(row.id), german) << row.id;

        CurrentLanguage = bsLanguage::English;
        // The default "default" must never come back for a number that has an entry.
        EXPECT_EQ(bsLanguage::GetText(row.id, QStringLiteral("default")), english) << row.id;
        CurrentLanguage = bsLanguage::German;
        EXPECT_EQ(bsLanguage::GetText(row.id, QStringLiteral("default")), german) << row.id;
    }
}

TEST_F(LanguageTest, NumbersWithoutAnEntryYieldTheDefaultInEveryLanguage)
{
    // Besides the two named languages, 0 is checked too, as a language number that is neither.
    for (const qint32 language : {0, bsLanguage::German, bsLanguage::English}) {
        CurrentLanguage = language;
        for (const qint32 id : Unassigned) {
            // Both direct lookups give an empty string for a missing number, never the caller's
            // default.
            EXPECT_TRUE(bsLanguage::EnglishText(id).isEmpty()) << id;
            EXPECT_TRUE(bsLanguage::GermanText(id).isEmpty()) << id;
            // With no entry in either table, GetText returns its second argument unchanged.
            EXPECT_EQ(bsLanguage::GetText(id, QStringLiteral("Designed")), QStringLiteral("Designed")) << id;
            // Without a second argument the default is empty, so the result is empty too.
            EXPECT_TRUE(bsLanguage::GetText(id).isEmpty()) << id;
        }
    }
}

TEST_F(LanguageTest, ALanguageNumberOtherThanGermanReadsAsEnglish)
{
    // 0, 3 and -2 are all numbers other than bsLanguage::German, whatever their sign or size, and
    // each must read as English.
    for (const qint32 language : {0, 3, -2}) {
        CurrentLanguage = language;
        // Entry 29 exists, so the given default "Change" is ignored and the English text is
        // returned.
        EXPECT_EQ(bsLanguage::GetText(29, QStringLiteral("Change")),
                  QStringLiteral("Do you want to quit this programme?"));
        // Entry 0, with no default given, also reads in English under each of these numbers.
        EXPECT_EQ(bsLanguage::GetText(0), QStringLiteral("Cannot write to 'My Documents'"));
    }
}

TEST_F(LanguageTest, ALookupAfterASwitchIsInTheNewLanguage)
{
    // The language is read again at each lookup, not remembered, so switching between calls
    // changes the very next result.
    CurrentLanguage = bsLanguage::English;
    EXPECT_EQ(bsLanguage::GetText(29), QStringLiteral("Do you want to quit this programme?"));
    CurrentLanguage = bsLanguage::German;
    EXPECT_EQ(bsLanguage::GetText(29), QStringLiteral("Programm beenden?"));
    // Entry 24 holds a single "\r\n", so splitting on it gives exactly two parts; this checks that
    // the break survives as that two-character sequence.
    EXPECT_EQ(bsLanguage::GetText(24).split(QStringLiteral("\r\n")).size(), 2);
}
