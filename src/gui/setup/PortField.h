#pragma once
// A text field for a TCP port: typed characters other than digits are dropped, and once the user has entered the
// field it cannot be left holding anything but a number from 1 to 65535. A field the user never entered keeps
// whatever it was given, an empty text included.

#include <QLineEdit>

class PortField : public QLineEdit
{
    Q_OBJECT

public:
    explicit PortField(QWidget* parent = nullptr);

    // False when the user entered the field and its text is not a valid port.
    bool AcceptsLeaving() const;
    // Puts the focus back and tells the user what the field wants.
    void RefuseLeaving();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool mBolEntered = false;
};
