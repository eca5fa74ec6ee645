#pragma once
// The template editor: ten numbered one-line fields and OK, which stores the changed templates and closes. There
// is no Cancel: Esc does nothing, and the close box keeps the stored templates as they were.

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmTextTemplates : public QDialog
{
    Q_OBJECT

public:
    explicit frmTextTemplates(QWidget* parent = nullptr);

    // The field of template i + 1.
    QLineEdit* tx(int index) const { return mTx[static_cast<std::size_t>(index)]; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    // False, after a box naming them, when a changed template holds characters that cannot be sent.
    bool CanBeSent();
    void cmdOK_Click();

    std::array<QLabel*, 10> mLblIx{};
    std::array<QLineEdit*, 10> mTx{};
    QPushButton* cmdOK;
};
