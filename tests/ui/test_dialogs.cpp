/*
 * Tests for the language dialog, the help page and the Qt message boxes, run directly on the
 * widgets. Each message box test first clears the handler and installs the Qt boxes, then puts the
 * earlier handler back, so the recording handler other tests use survives. A box is answered from
 * a zero-delay timer, because ShowMessageBox blocks in the box's modal loop and the timer fires
 * inside it. CurrentLanguage is a global, so the language tests reset it to 0 after each test.
 */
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
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

void clickOk(QDialog& dialog)
{
    // Clicks OK in the dialog's button box, as the user does, so the dialog's own accept handling
    // runs.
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
    // The dialog is a tool window.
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
    // 0 stands for no language chosen. Neither option is checked, and OK leaves it at 0.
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
    // Closing without OK keeps the earlier language, though English was clicked.
    dialog.reject();
    EXPECT_EQ(CurrentLanguage, bsLanguage::German);
}

TEST_F(LanguageDialogTest, HelpOpensThePageOfTheCurrentLanguage)
{
    UrlCatcher catcher;
    // File URLs now reach the catcher's open slot, so ShowHelp records the page instead of opening
    // a viewer.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    // The pages beside this test program, as the build folder holds them.
    QStringList pages;
    for (const qint32 language : {bsLanguage::German, bsLanguage::English}) {
        CurrentLanguage = language;
        // The expected path is read for each language before ShowHelp opens it, German first, then
        // English.
        pages.append(bsHelper::HelpFilePath());
        bsHelper::ShowHelp();
    }
    // A page that is not there opens nothing.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // This page does not exist, and the count of two below shows that it opened nothing.
    bsHelper::OpenHelpPage(folder.filePath(QStringLiteral("en/index.html")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), pages[0]);
    EXPECT_TRUE(pages[0].endsWith(QStringLiteral("/help/de/index.html"))) << qPrintable(pages[0]);
    EXPECT_EQ(catcher.urls[1].toLocalFile(), pages[1]);
    EXPECT_TRUE(pages[1].endsWith(QStringLiteral("/help/en/index.html"))) << qPrintable(pages[1]);
}

TEST(QtMessageBoxes, BoxesCarryTheTitleAndTheAnswer)
{
    // The handler is cleared and the previous one kept, so the Qt boxes installed next are the
    // ones that appear.
    const bsHelper::MessageBoxHandler previous = bsHelper::SetMessageBoxHandler({});
    ui::InstallQtMessageBoxes();
    QString title;
    QString text;
    // Fires inside ShowMessageBox's modal loop, where the box is the active modal widget. Clicking
    // No ends that loop.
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
            // Labels without text are skipped, so the message label's text is the one read.
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) {
                    text = label->text();
                    // What the label actually shows. Comparing it with the expected text shows
                    // that no markup was interpreted.
                    rendered = renderedText(label);
                    interaction = label->textInteractionFlags();
                }
            }
            box->button(QMessageBox::Ok)->click();
        });
        bsHelper::ShowMessageBox(c.text, bsHelper::BoxIcon::Error);

        EXPECT_EQ(text, c.shown);
        EXPECT_EQ(rendered, c.shown);
        // Neither mouse nor keyboard may follow a link in the label.
        EXPECT_FALSE(interaction & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
    }
    bsHelper::SetMessageBoxHandler(previous);
}
