/*
 * Sends one message, reads back the gateway's outcome text and whether it was cancelled, then
 * writes the SMS log row whatever the outcome.
 */
#include "core/program/SendAndLog.h"

#include "core/gateways/iSMSGateWay.h"
#include "core/services/DeferredClose.h"
#include "core/services/bsLogFile.h"

namespace bsHelper {

SendResult SendAndLog(iSMSGateWay& gateway, const QString& recipient, const QString& text, bool confirmationWanted)
{
    // Lives until after the log row, so a close requested during the send waits for the row as
    // well.
    const DeferClose whileSending;
    SendResult result;
    result.sent = gateway.SendSMS(recipient, text, confirmationWanted);
    result.message = gateway.LastMessage();
    result.cancelled = gateway.WasCancelled();
    result.logged = bsLogFile::WriteSmsLog(recipient, text, result.sent, result.message);
    return result;
}

} // namespace bsHelper
