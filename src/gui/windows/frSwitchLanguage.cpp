/*
 * Builds the language dialog from two radio buttons and an OK button. It checks the button of the
 * current language when it opens. On OK it copies the checked button's number into CurrentLanguage
 * before accepting. The constructor and the OK handler go through opt, so both use the same
 * number-to-button mapping.
 */
#include "gui/windows/frSwitchLanguage.h"

#include "core/services/bsLanguage.h"
#include "core/services/globals.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frSwitchLanguage::frSwitchLanguage(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mOptGerman(new QRadioButton(QStringLiteral("Deutsch"), this)),
      mOptEnglish(new QRadioButton(QStringLiteral("English"), this))
{
    setWindowTitle(AppTitle);
    QFont dialogFont(QStringLiteral("Verdana"));
    dialogFont.setPointSizeF(9.75);
    setFont(dialogFont);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &frSwitchLanguage::cmdOK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Language /  Sprache wählen"), this));
    layout->addWidget(mOptEnglish);
    layout->addWidget(mOptGerman);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // With no language set (0) no option is selected.
    if (QRadioButton* current = opt(CurrentLanguage)) {
        current->setChecked(true);
    }
}

QRadioButton* frSwitchLanguage::opt(int index) const
{
    switch (index) {
    case bsLanguage::German:
        return mOptGerman;
    case bsLanguage::English:
        return mOptEnglish;
    default:
        return nullptr;
    }
}

void frSwitchLanguage::cmdOK_Click()
{
    // German is checked first, then English. If neither is selected, as when the dialog opened
    // with language 0 and OK was pressed at once, CurrentLanguage keeps its value.
    for (const int index : {bsLanguage::German, bsLanguage::English}) {
        if (opt(index)->isChecked()) {
            CurrentLanguage = index;
            break;
        }
    }
    accept();
}
