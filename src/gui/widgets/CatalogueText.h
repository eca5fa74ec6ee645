#pragma once
// Window texts from the message catalogue: a caption keeps its current text when the catalogue has none, a
// tooltip becomes empty.

#include <QtGlobal>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QWidget;

namespace ui {

void SetCaption(QLabel* label, qint32 id);
void SetCaption(QAbstractButton* button, qint32 id);
void SetCaption(QGroupBox* frame, qint32 id);
void SetToolTip(QWidget* widget, qint32 id);

} // namespace ui
