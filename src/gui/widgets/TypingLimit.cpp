#include "gui/widgets/TypingLimit.h"

#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace {

const char* const LimitProperty = "typingLimit";

// Never below the text the field holds, which QLineEdit would otherwise cut to fit.
void allowAtLeast(QLineEdit* field, int limit, qsizetype length)
{
    field->setMaxLength(std::max(limit, static_cast<int>(length)));
}

} // namespace

namespace ui {

void LimitTyping(QLineEdit* field, int limit)
{
    field->setProperty(LimitProperty, limit);
    allowAtLeast(field, limit, field->text().size());
    // Each edit of the user's own lowers the bound towards the limit, so an over-long value only shrinks.
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field, limit](const QString& text) { allowAtLeast(field, limit, text.size()); });
}

void SetWholeText(QLineEdit* field, const QString& text)
{
    const QVariant limit = field->property(LimitProperty);
    if (limit.isValid()) {
        allowAtLeast(field, limit.toInt(), text.size());
    }
    field->setText(text);
}

} // namespace ui
