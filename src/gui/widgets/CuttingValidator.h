#pragma once
// Keeps what the user types, pastes or drops into a field within a number of characters: the part of an insertion
// beyond the limit is left out, and Cut is signalled so the window can say so. Text the program sets with setText
// is not checked.

#include <QValidator>

namespace ui {

class CuttingValidator : public QValidator
{
    Q_OBJECT

public:
    CuttingValidator(int limit, QObject* parent);

    State validate(QString& input, int& pos) const override;

signals:
    void Cut() const;

private:
    int mLimit;
};

} // namespace ui
