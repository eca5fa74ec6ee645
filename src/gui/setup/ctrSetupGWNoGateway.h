#pragma once
// The panel of the null gateway: one centred line saying that nothing needs setting up.

#include "gui/setup/SetupPanel.h"

class QLabel;

class ctrSetupGWNoGateway : public SetupPanel
{
public:
    explicit ctrSetupGWNoGateway(QWidget* parent = nullptr);

    void Init() override;
    void ShowData() override {}
    void SaveData() override {}

private:
    QLabel* lblCaption;
};
