#pragma once
// A typing limit for a text field that never cuts text the program puts there. The user cannot type or paste the
// field beyond the limit; a stored value, template or captured text set with SetWholeText stays whole however long
// it is, is saved back unchanged when left alone, and can only get shorter by the user's own edits.

#include <QString>

class QLineEdit;

namespace ui {

void LimitTyping(QLineEdit* field, int limit);
// Sets the text uncut; in a field without a typing limit this is a plain setText.
void SetWholeText(QLineEdit* field, const QString& text);

} // namespace ui
