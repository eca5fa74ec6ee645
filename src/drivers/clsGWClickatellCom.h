#pragma once
// CLICKATELL: one GET per recipient with the access data in the query; an answer body holding "ERR: " is a refusal.

#include "drivers/GatewayDriver.h"

class clsGWClickatellCom : public GatewayDriver
{
public:
    clsGWClickatellCom();

protected:
    QString BuildRequest(const QStringList& recipients, const QString& text) const override;
    bool JudgeAnswer(const QString& answer) override;
};
