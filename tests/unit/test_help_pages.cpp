// The help pages as the build folder holds them beside the program: well-formed, alike in both languages, every
// link inside them reaching its target, nothing loaded from elsewhere, and the window texts they quote as the
// catalogue has them.

#include "core/services/bsLanguage.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// What the tests look at in one page.
struct Page
{
    QString path;
    // Empty when the page is well-formed.
    QString error;
    QString language;
    // The ids of the section headings, in their order.
    QStringList headingIds;
    QSet<QString> ids;
    // Every reference to another place: each element's name with its href or src.
    QList<std::pair<QString, QString>> references;
    QStringList elements;
    // The page's text with its white space collapsed, as a reader sees it.
    QString text;
};

Page readPage(const QString& language)
{
    Page page;
    page.path = testenv::buildDir() + QStringLiteral("/help/") + language + QStringLiteral("/index.html");
    QFile file(page.path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = QStringLiteral("cannot be read");
        return page;
    }
    QXmlStreamReader reader(&file);
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters()) {
            text += reader.text();
        }
        if (!reader.isStartElement()) {
            continue;
        }
        const QString name = reader.name().toString();
        const QXmlStreamAttributes attributes = reader.attributes();
        page.elements.append(name);
        if (name == QStringLiteral("html")) {
            page.language = attributes.value(QStringLiteral("lang")).toString();
        }
        const QString id = attributes.value(QStringLiteral("id")).toString();
        if (!id.isEmpty()) {
            page.ids.insert(id);
            if (name == QStringLiteral("h2") || name == QStringLiteral("h3")) {
                page.headingIds.append(id);
            }
        }
        for (const char* reference : {"href", "src"}) {
            if (attributes.hasAttribute(QLatin1String(reference))) {
                page.references.append({name, attributes.value(QLatin1String(reference)).toString()});
            }
        }
    }
    if (reader.hasError()) {
        page.error = reader.errorString() + QStringLiteral(" at line ") + QString::number(reader.lineNumber());
    }
    page.text = text.simplified();
    return page;
}

const QStringList Languages = {QStringLiteral("en"), QStringLiteral("de")};

} // namespace

TEST(HelpPages, BothLanguagesAreBesideTheProgramAndWellFormed)
{
    for (const QString& language : Languages) {
        const Page page = readPage(language);
        EXPECT_TRUE(page.error.isEmpty()) << qPrintable(page.path) << ": " << qPrintable(page.error);
        EXPECT_EQ(page.language, language) << qPrintable(page.path);
    }
}

TEST(HelpPages, EverySectionOfTheEnglishPageIsInTheGermanOneUnderTheSameId)
{
    const Page english = readPage(QStringLiteral("en"));
    const Page german = readPage(QStringLiteral("de"));
    EXPECT_FALSE(english.headingIds.isEmpty());
    EXPECT_EQ(german.headingIds, english.headingIds);
}

TEST(HelpPages, EveryLinkReachesItsTargetAndNothingIsLoadedFromElsewhere)
{
    for (const QString& language : Languages) {
        const Page page = readPage(language);
        ASSERT_TRUE(page.error.isEmpty()) << qPrintable(page.path);
        for (const char* active : {"script", "iframe", "object", "embed"}) {
            EXPECT_FALSE(page.elements.contains(QLatin1String(active))) << qPrintable(page.path) << ": " << active;
        }
        for (const auto& [element, reference] : page.references) {
            const QUrl url(reference);
            const QString where = page.path + QStringLiteral(": ") + element + QStringLiteral(" ") + reference;
            // A link to a web page may leave the help; anything the page loads comes from the help folder.
            if (!url.isRelative()) {
                EXPECT_EQ(element, QStringLiteral("a")) << qPrintable(where);
                continue;
            }
            const QString target =
                url.path().isEmpty() ? page.path : QDir::cleanPath(QFileInfo(page.path).dir().filePath(url.path()));
            EXPECT_TRUE(QFileInfo(target).isFile()) << qPrintable(where);
            EXPECT_TRUE(target.startsWith(testenv::buildDir() + QStringLiteral("/help/"))) << qPrintable(where);
            if (url.hasFragment()) {
                const QString targetLanguage = QFileInfo(target).dir().dirName();
                EXPECT_TRUE(readPage(targetLanguage).ids.contains(url.fragment())) << qPrintable(where);
            }
        }
    }
}

TEST(HelpPages, TheWindowTextsTheyQuoteAreTheCatalogueTexts)
{
    // Message numbers the pages quote, with the value a placeholder stands for there.
    struct Quote
    {
        qint32 id;
        const char* argument;
    };
    const Quote quotes[] = {
        {0, nullptr},
        {1, nullptr},
        {3, nullptr},
        {5, nullptr},
        {7, nullptr},
        {13, nullptr},
        {14, nullptr},
        {17, nullptr},
        {18, nullptr},
        {19, nullptr},
        {22, nullptr},
        {25, nullptr},
        {26, nullptr},
        {29, nullptr},
        {30, nullptr},
        {31, nullptr},
        {32, nullptr},
        {33, nullptr},
        {34, nullptr},
        {35, nullptr},
        {36, nullptr},
        {38, nullptr},
        {40, nullptr},
        {42, nullptr},
        {44, nullptr},
        {46, nullptr},
        {48, nullptr},
        {50, nullptr},
        {51, nullptr},
        {52, nullptr},
        {53, nullptr},
        {54, nullptr},
        {55, nullptr},
        {56, nullptr},
        {57, nullptr},
        {58, nullptr},
        {59, nullptr},
        {62, nullptr},
        {63, nullptr},
        {68, nullptr},
        {70, nullptr},
        {72, nullptr},
        {73, nullptr},
        {74, nullptr},
        {75, nullptr},
        {76, nullptr},
        {78, "sms.edis.example"},
        {79, "160"},
        {80, nullptr},
        {81, nullptr},
        {82, nullptr},
        {83, nullptr},
        {84, nullptr},
        {90, nullptr},
        {91, nullptr},
    };
    const Page english = readPage(QStringLiteral("en"));
    const Page german = readPage(QStringLiteral("de"));
    for (const Quote& quote : quotes) {
        for (const auto& [page, text] : {std::pair{&english, bsLanguage::EnglishText(quote.id)},
                                         std::pair{&german, bsLanguage::GermanText(quote.id)}}) {
            // As the window shows it: without the "&" of its access key, the placeholder filled in.
            QString shown = QString(text).remove(QLatin1Char('&')).simplified();
            if (quote.argument != nullptr) {
                shown = shown.arg(QLatin1String(quote.argument));
            }
            EXPECT_TRUE(page->text.contains(shown))
                << qPrintable(page->path) << ": message " << quote.id << " \"" << qPrintable(shown) << "\"";
        }
    }
}
