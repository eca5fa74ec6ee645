#include "app/SendAndLog.h"

#include "app/DeferredClose.h"
#include "app/bsLogFile.h"
#include "gateways/iSMSGateWay.h"

namespace bsHelper {

SendResult SendAndLog(iSMSGateWay& gateway, const QString& recipient, const QString& text, bool confirmationWanted)
{
    const DeferClose whileSending;
    SendResult result;
    result.sent = gateway.SendSMS(recipient, text, confirmationWanted);
    result.message = gateway.LastMessage();
    result.logged = bsLogFile::WriteSmsLog(recipient, text, result.sent, result.message);
    return result;
}

} // namespace bsHelper
