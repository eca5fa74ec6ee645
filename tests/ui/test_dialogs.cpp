#include "core/services/MessageBox.h"
#include "core/services/StartupHelpers.h"
#include "core/services/bsLanguage.h"
#include "core/services/globals.h"
#include "gui/widgets/QtMessageBoxes.h"
#include "gui/widgets/ShowHelp.h"
#include "gui/windows/frSwitchLanguage.h"
#include "support/RenderedText.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

void clickOk(QDialog& dialog)
{
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

class LanguageDialogTest : public ::testing::Test
{
protected:
    void TearDown() override { CurrentLanguage = 0; }
};

} // namespace

TEST_F(LanguageDialogTest, ShowsTheCurrentLanguageAndFixedTexts)
{
    CurrentLanguage = bsLanguage::English;
    frSwitchLanguage dialog;
    EXPECT_EQ(dialog.windowTitle(), AppTitle);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("Select Language /  Sprache wählen"));
    EXPECT_EQ(dialog.opt(bsLanguage::English)->text(), QStringLiteral("English"));
    EXPECT_EQ(dialog.opt(bsLanguage::German)->text(), QStringLiteral("Deutsch"));
    EXPECT_TRUE(dialog.opt(bsLanguage::English)->isChecked());
    EXPECT_FALSE(dialog.opt(bsLanguage::German)->isChecked());
}

TEST_F(LanguageDialogTest, OkTakesTheChosenLanguage)
{
    CurrentLanguage = bsLanguage::English;
    frSwitchLanguage dialog;
    dialog.opt(bsLanguage::German)->click();
    clickOk(dialog);
    EXPECT_EQ(CurrentLanguage, bsLanguage::German);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LanguageDialogTest, WithNoLanguageNothingIsSelectedAndOkKeepsIt)
{
    CurrentLanguage = 0;
    frSwitchLanguage dialog;
    EXPECT_FALSE(dialog.opt(bsLanguage::English)->isChecked());
    EXPECT_FALSE(dialog.opt(bsLanguage::German)->isChecked());
    clickOk(dialog);
    EXPECT_EQ(CurrentLanguage, 0);
}

TEST_F(LanguageDialogTest, ClosingChangesNothing)
{
    CurrentLanguage = bsLanguage::German;
    frSwitchLanguage dialog;
    dialog.opt(bsLanguage::English)->click();
    dialog.reject();
    EXPECT_EQ(CurrentLanguage, bsLanguage::German);
}

TEST_F(LanguageDialogTest, HelpOpensTheFileOfTheCurrentLanguage)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    // Without help files nothing opens.
    for (const qint32 language : {bsLanguage::German, bsLanguage::English}) {
        CurrentLanguage = language;
        QFile::remove(bsHelper::HelpFilePath());
        bsHelper::ShowHelp();
    }
    EXPECT_TRUE(catcher.urls.isEmpty());

    QStringList helpFiles;
    for (const qint32 language : {bsLanguage::German, bsLanguage::English}) {
        CurrentLanguage = language;
        QFile file(bsHelper::HelpFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        helpFiles.append(file.fileName());
        bsHelper::ShowHelp();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    for (const QString& file : std::as_const(helpFiles)) {
        QFile::remove(file);
    }

    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_TRUE(catcher.urls[0].toLocalFile().endsWith(QStringLiteral("/ui_testsDe.CHM")));
    EXPECT_EQ(catcher.urls[1].toLocalFile(), helpFiles[1]);
    EXPECT_TRUE(helpFiles[1].endsWith(QStringLiteral("/ui_tests.CHM")));
}

TEST(QtMessageBoxes, BoxesCarryTheTitleAndTheAnswer)
{
    const bsHelper::MessageBoxHandler previous = bsHelper::SetMessageBoxHandler({});
    ui::InstallQtMessageBoxes();
    QString title;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        box->button(QMessageBox::No)->click();
    });
    const bsHelper::BoxAnswer answer =
        bsHelper::ShowMessageBox(QStringLiteral("Quit?"), bsHelper::BoxIcon::Question, bsHelper::BoxButtons::YesNo);
    bsHelper::SetMessageBoxHandler(previous);

    EXPECT_EQ(answer, bsHelper::BoxAnswer::No);
    EXPECT_EQ(title, AppTitle);
    EXPECT_EQ(text, QStringLiteral("Quit?"));
}

// A box shows a gateway's answer: markup in it must not turn into a heading or a link to click, and a control
// character is shown as text.
TEST(QtMessageBoxes, TextIsShownAsWrittenWithNoLinkToFollow)
{
    const bsHelper::MessageBoxHandler previous = bsHelper::SetMessageBoxHandler({});
    ui::InstallQtMessageBoxes();
    struct Case
    {
        QString text;
        QString shown;
    };
    const QString link = QStringLiteral("<a href=\"http://x/\">click</a>");
    const QString heading = QStringLiteral("<h1>SMS send successfully</h1>");
    const QString escaped = QStringLiteral("&lt;b&gt;");
    const Case cases[] = {
        {link, link},
        {heading, heading},
        {escaped, escaped},
        {QStringLiteral("HTTP/1.0 403 Forbidden\r\nline ") + QChar(0) + QStringLiteral("\u001b[2J\u0007 end"),
         QStringLiteral("HTTP/1.0 403 Forbidden\r\nline \\x00\\x1b[2J\\x07 end")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        QString text;
        QString rendered;
        Qt::TextInteractionFlags interaction;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) {
                    text = label->text();
                    rendered = renderedText(label);
                    interaction = label->textInteractionFlags();
                }
            }
            box->button(QMessageBox::Ok)->click();
        });
        bsHelper::ShowMessageBox(c.text, bsHelper::BoxIcon::Error);

        EXPECT_EQ(text, c.shown);
        EXPECT_EQ(rendered, c.shown);
        EXPECT_FALSE(interaction & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
    }
    bsHelper::SetMessageBoxHandler(previous);
}
