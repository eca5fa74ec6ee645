/*
 * Presents the skyte.ch provider by wrapping an ASPSMS driver built from the same setting values.
 * Each send, setup query, confirmation flag, last message and cancel call is passed on to that
 * inner driver. Only Name and HomePage answer with this provider's own values.
 */
#include "core/drivers/clsGWSkyTeCH.h"

#include "core/drivers/clsGWAspSmsCom.h"

// The wrapper owns the inner driver through a unique_ptr. Copying is deleted, so no two wrappers
// share one inner driver.
clsGWSkyTeCH::clsGWSkyTeCH(const SettingLookup& values) : mGateway(std::make_unique<clsGWAspSmsCom>(values)) {}

bool clsGWSkyTeCH::SendManySms(const QStringList& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted)
{
    return mGateway->SendManySms(pStrRecipientNo, pStrText, pBolConfirmationWanted);
}

bool clsGWSkyTeCH::SendSMS(const QString& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted)
{
    return mGateway->SendSMS(pStrRecipientNo, pStrText, pBolConfirmationWanted);
}

QString clsGWSkyTeCH::Name() const
{
    return QStringLiteral("skyte.ch");
}

bool clsGWSkyTeCH::NeedSetup() const
{
    return mGateway->NeedSetup();
}

QStringList clsGWSkyTeCH::MissingSettings(const SettingLookup& value) const
{
    return mGateway->MissingSettings(value);
}

bool clsGWSkyTeCH::GetConfirmationEnabled() const
{
    return mGateway->GetConfirmationEnabled();
}

QString clsGWSkyTeCH::LastMessage() const
{
    return mGateway->LastMessage();
}

QString clsGWSkyTeCH::HomePage() const
{
    return QStringLiteral("www.skyte.ch");
}

// The cancel flag lives in the inner driver, and WasCancelled reads it from there. Cancelling
// through this wrapper is therefore seen by both.
void clsGWSkyTeCH::CancelSend()
{
    mGateway->CancelSend();
}

bool clsGWSkyTeCH::WasCancelled() const
{
    return mGateway->WasCancelled();
}
