// Typing limits hold for what the user types or pastes, never for text the program puts into a field: stored values
// longer than their limit survive an unedited OK, and a captured text reaches the recipient field whole.

#include "gui/setup/frmSetupGateway.h"
#include "gui/windows/clsTextTemplates.h"
#include "gui/windows/frmTextTemplates.h"
#include "support/ProgramFixture.h"
#include "ui/ScriptedDesktop.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

QString readSetting(const QString& key, const QString& name)
{
    return varnok::reg_GetSettingString(key, name, QStringLiteral("<absent>"));
}

struct Case
{
    const char* what;
    int limit;
    QString value;
    // Stores the value before the program starts.
    std::function<void()> store;
    // Opens the window that shows the value; its field.
    std::function<QLineEdit*()> open;
    // The unedited OK, or whatever else saves the window.
    std::function<void()> save;
    std::function<QString()> stored;
};

class TypingLimitTest : public ProgramFixture
{
protected:
    void TearDown() override
    {
        mWindow.reset();
        ProgramFixture::TearDown();
        desktopinput::setCurrent(nullptr);
    }

    // A new window of the kind, kept until the next one.
    template <typename Window> Window* show()
    {
        auto window = std::make_unique<Window>();
        Window* shown = window.get();
        mWindow = std::move(window);
        shown->show();
        return shown;
    }

    void clickOk() { mWindow->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); }

    // A modifier-click on a text that the focused application copies; the send dialog's recipient field.
    QLineEdit* capture(const QString& text)
    {
        if (!mDesktop) {
            auto desktop = std::make_unique<ScriptedDesktop>();
            mDesktop = desktop.get();
            desktopinput::setCurrent(std::move(desktop));
        }
        mDesktop->onCopyKeys = copiesLater(text);
        mDesktop->heldQueries = -1;
        EXPECT_EQ(MouseHookCallback(HookButtonMessage, 0, 0, 0, 0), 1);
        mDesktop->heldQueries = 0;
        EXPECT_TRUE(QTest::qWaitFor([] { return openSendDialog() != nullptr; }, 5000));
        QLineEdit* field = openSendDialog()->txRecipient();
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == text; }, 5000));
        return field;
    }

    struct PanelValue
    {
        int gateway;
        QString subkey;
        QString name;
    };

    // A value of a gateway's setup panel, shown and saved by the setup dialog with that gateway chosen.
    Case setupValue(const char* what, int limit, const QString& value, const PanelValue& panel)
    {
        const QString key = clsSettings::MainKey() + u'\\' + panel.subkey;
        return {what,
                limit,
                value,
                [=] { varnok::reg_SaveSettingString(key, panel.name, value); },
                [this, panel] {
                    Settings->setInterface(panel.gateway);
                    return show<frmSetupGateway>()->findChild<QLineEdit*>(QStringLiteral("tx") + panel.name);
                },
                [this] { clickOk(); },
                [=] { return readSetting(key, panel.name); }};
    }

    std::unique_ptr<QWidget> mWindow;
    ScriptedDesktop* mDesktop = nullptr;
};

const QString LongTemplate = QStringLiteral("Running late: ").leftJustified(200, u'.');
const QString CapturedText = QStringLiteral("+41 79 123 45 67 or at the office +41 44 765 43 21");

} // namespace

TEST_F(TypingLimitTest, AValueLongerThanItsLimitSurvivesAnUneditedOkWholeAndTypingStaysLimited)
{
    const Case cases[] = {
        {"template", 160, LongTemplate,
         [] { varnok::reg_SaveSettingString(clsTextTemplates::Key(), QStringLiteral("3"), LongTemplate); },
         [this] { return show<frmTextTemplates>()->tx(2); }, [this] { clickOk(); },
         [] { return readSetting(clsTextTemplates::Key(), QStringLiteral("3")); }},
        setupValue("route", 2, QStringLiteral("123"), {2, QStringLiteral("FIRMENSMS"), QStringLiteral("Route")}),
        setupValue("port", 5, QStringLiteral("0005061"), {11, QStringLiteral("ASPSMS"), QStringLiteral("Port")}),
        {"country code", 6, QStringLiteral("00412345"),
         [] { store(QStringLiteral("CountryCode"), QStringLiteral("00412345")); },
         [] { return mainWindow()->findChild<QLineEdit*>(QStringLiteral("txCountryCode")); },
         // Every option click saves all settings, the country code among them.
         [] {
             QTest::mouseClick(mainWindow()->findChild<QCheckBox*>(QStringLiteral("chk(1)")), Qt::LeftButton, {},
                               QPoint(6, 10));
         },
         [] { return stored(QStringLiteral("CountryCode")); }},
        {"captured recipient", 30, CapturedText, [] {}, [this] { return capture(CapturedText); }, [] {},
         [] { return openSendDialog()->txRecipient()->text(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test.store();
        ASSERT_NE(start(), nullptr);

        QLineEdit* field = test.open();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text().toStdString(), test.value.toStdString());
        test.save();
        EXPECT_EQ(test.stored().toStdString(), test.value.toStdString());

        // Typing at the end of the whole value adds nothing; typed or pasted text is cut to the limit.
        field = test.open();
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->end(false);
        QTest::keyClicks(field, QStringLiteral("9"));
        EXPECT_EQ(field->text().toStdString(), test.value.toStdString());
        field->selectAll();
        QTest::keyClicks(field, QString(test.limit + 3, u'7'));
        EXPECT_EQ(field->text(), QString(test.limit, u'7'));
        QGuiApplication::clipboard()->setText(QString(test.limit + 3, u'8'));
        field->selectAll();
        field->paste();
        EXPECT_EQ(field->text(), QString(test.limit, u'8'));

        // The next case starts from a fresh store and program.
        mWindow.reset();
        ProgramFixture::TearDown();
        ProgramFixture::SetUp();
    }
}
