#pragma once
// The small language dialog: English or German. OK sets CurrentLanguage to the chosen language; the close box
// changes nothing.

#include <QDialog>

class QRadioButton;

class frSwitchLanguage : public QDialog
{
    Q_OBJECT

public:
    explicit frSwitchLanguage(QWidget* parent = nullptr);

    // The options by language number: 1 German, 2 English.
    QRadioButton* opt(int index) const;

private:
    void cmdOK_Click();

    QRadioButton* mOptGerman;
    QRadioButton* mOptEnglish;
};
