#pragma once
// CLICKATELL: one GET per recipient with the access data in the query; an answer body holding "ERR: " is a refusal.

#include "drivers/GatewayDriver.h"

class clsGWClickatellCom : public GatewayDriver
{
public:
    clsGWClickatellCom();

protected:
    QString Query(const QStringList& numbers, const QString& text) const override;
    bool JudgeAnswer(const QString& answer) override;
    QStringList SecretValues() const override { return {mStrLogin, mStrApiId}; }

private:
    QString mStrSender;
    QString mStrApiId;
};
