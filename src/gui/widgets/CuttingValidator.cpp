#include "gui/widgets/CuttingValidator.h"

#include <algorithm>

namespace ui {

CuttingValidator::CuttingValidator(int limit, QObject* parent) : QValidator(parent), mLimit(limit) {}

QValidator::State CuttingValidator::validate(QString& input, int& pos) const
{
    const int excess = static_cast<int>(input.size()) - mLimit;
    if (excess <= 0) {
        return Acceptable;
    }
    // The insertion ends at the cursor: its end is what is left out, the text around it stays.
    const int start = std::max(0, pos - excess);
    input.remove(start, excess);
    pos = start;
    emit Cut();
    return Acceptable;
}

} // namespace ui
