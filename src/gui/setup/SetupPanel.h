#pragma once
// A gateway setup panel, laid out in the setup dialog under its gateway list. It has the dialog's font from the
// start, so its controls are measured for the font they are shown in.

#include "core/gateways/iSetupInterface.h"
#include "gui/widgets/WindowFont.h"

#include <QWidget>

class SetupPanel : public QWidget, public iSetupInterface
{
public:
    explicit SetupPanel(QWidget* parent = nullptr) : QWidget(parent) { setFont(ui::WindowFont(9.75)); }
};
