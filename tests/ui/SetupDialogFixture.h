#pragma once
// What the setup dialog tests share: a fresh store and settings object per test, English texts, recorded message
// boxes, and short ways to reach the dialog's list, panel and fields.

#include "core/services/MessageBox.h"
#include "core/services/bsLanguage.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "gui/setup/frmSetupGateway.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class SetupDialogFixture : public ::testing::Test
{
protected:
    // What a read of a value that is not stored gives back.
    static inline const QString Absent = QStringLiteral("<absent>");

    void SetUp() override
    {
        testenv::freshRegistryDir();
        ASSERT_TRUE(mLogFolder.isValid());
        AppLogFile = mLogFolder.filePath(QStringLiteral("APPLOG.TXT"));
        Settings = std::make_unique<clsSettings>();
        CurrentLanguage = bsLanguage::English;
        mPreviousHandler =
            bsHelper::SetMessageBoxHandler([this](const QString& text, bsHelper::BoxIcon, bsHelper::BoxButtons) {
                mBoxes.append(text);
                return bsHelper::BoxAnswer::Ok;
            });
    }

    void TearDown() override
    {
        bsHelper::SetMessageBoxHandler(mPreviousHandler);
        Settings.reset();
        AppLogFile.clear();
        CurrentLanguage = 0;
    }

    static QString stored(const QString& subkey, const QString& name)
    {
        const QString key = subkey.isEmpty() ? clsSettings::MainKey() : clsSettings::MainKey() + u'\\' + subkey;
        return varnok::reg_GetSettingString(key, name, Absent);
    }
    static void store(const QString& subkey, const QString& name, const QString& text)
    {
        varnok::reg_SaveSettingString(clsSettings::MainKey() + u'\\' + subkey, name, text);
    }

    static QComboBox* list(const frmSetupGateway& dialog)
    {
        return dialog.findChild<QComboBox*>(QStringLiteral("cbGateway"));
    }
    static QWidget* panel(const frmSetupGateway& dialog)
    {
        return dialog.findChild<QWidget*>(QStringLiteral("U1"), Qt::FindDirectChildrenOnly);
    }
    static QLineEdit* field(const frmSetupGateway& dialog, const QString& name)
    {
        QWidget* shown = panel(dialog);
        return shown != nullptr ? shown->findChild<QLineEdit*>(name) : nullptr;
    }
    static void clickOk(frmSetupGateway& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); }
    // Selects a gateway by its label and waits until its panel has replaced the one shown.
    static bool choose(frmSetupGateway& dialog, const QString& label)
    {
        const QPointer<QWidget> before = panel(dialog);
        list(dialog)->setCurrentIndex(list(dialog)->findText(label));
        return QTest::qWaitFor([&] { return before.isNull() && panel(dialog) != nullptr; }, 2000);
    }

    QByteArray appLog() const { return testenv::readFile(AppLogFile); }

    QTemporaryDir mLogFolder;
    QStringList mBoxes;
    bsHelper::MessageBoxHandler mPreviousHandler;
};
