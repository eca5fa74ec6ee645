// Pictures of the gateway setup dialog with three kinds of panel and of the template editor, in English and
// German, saved in the build folder's "screenshots" folder; each window is also checked for clipped controls.

#include "gui/windows/clsTextTemplates.h"
#include "gui/windows/frmTextTemplates.h"
#include "support/Screenshot.h"
#include "ui/SetupDialogFixture.h"

#include <QLineEdit>

namespace {

class Screenshots : public SetupDialogFixture
{
protected:
    void TearDown() override
    {
        Templates.reset();
        SetupDialogFixture::TearDown();
    }
};

const std::pair<qint32, const char*> Languages[] = {{bsLanguage::English, "en"}, {bsLanguage::German, "de"}};

} // namespace

TEST_F(Screenshots, SetupDialogWithThreePanels)
{
    // A panel with a hidden row, one with a port field, and the tallest one with five rows of taller fields.
    const std::pair<qint32, const char*> gateways[] = {{13, "clickatell"}, {11, "aspsms"}, {18, "teammessage"}};
    for (const auto& [language, suffix] : Languages) {
        CurrentLanguage = language;
        for (const auto& [number, name] : gateways) {
            Settings->setInterface(number);
            frmSetupGateway dialog;
            field(dialog, QStringLiteral("txAccount"))->setText(QStringLiteral("office@example.org"));
            field(dialog, QStringLiteral("txLogin"))->setText(QStringLiteral("secret"));
            dialog.show();
            const QString file = QStringLiteral("setup-%1-%2.png").arg(QLatin1String(name), QLatin1String(suffix));
            EXPECT_TRUE(testenv::SaveScreenshot(&dialog, file)) << file.toStdString();
            EXPECT_EQ(testenv::ClippedControls(&dialog).join(QStringLiteral("; ")).toStdString(), "")
                << file.toStdString();
        }
    }
}

TEST_F(Screenshots, TemplateEditor)
{
    const QString key = clsTextTemplates::Key();
    varnok::reg_SaveSettingString(key, QStringLiteral("1"), QStringLiteral("I'm on my way."));
    varnok::reg_SaveSettingString(key, QStringLiteral("2"), QStringLiteral("Running late, about 15 minutes."));
    varnok::reg_SaveSettingString(key, QStringLiteral("10"), QString(160, u'W'));
    Templates = std::make_unique<clsTextTemplates>();
    for (const auto& [language, suffix] : Languages) {
        CurrentLanguage = language;
        frmTextTemplates editor;
        editor.show();
        const QString file = QStringLiteral("templates-%1.png").arg(QLatin1String(suffix));
        EXPECT_TRUE(testenv::SaveScreenshot(&editor, file)) << file.toStdString();
        EXPECT_EQ(testenv::ClippedControls(&editor).join(QStringLiteral("; ")).toStdString(), "") << file.toStdString();
    }
}
