#pragma once
// A gateway setup panel: a widget of 4800 x 3600 twips that the setup dialog places under its gateway list. It
// has the dialog's font from the start, so its controls are measured for the font they are shown in.

#include "core/gateways/iSetupInterface.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowFont.h"

#include <QWidget>

class SetupPanel : public QWidget, public iSetupInterface
{
public:
    explicit SetupPanel(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(ui::Pixels(4800), ui::Pixels(3600));
        setFont(ui::WindowFont(9.75));
    }
};
