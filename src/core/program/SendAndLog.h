#pragma once
// One send as the send dialog and `pelmora --send` make it: the message through the gateway, then its row in the
// SMS log.

#include <QString>

class iSMSGateWay;

namespace bsHelper {

struct SendResult
{
    // True when the gateway accepted the message.
    bool sent = false;
    // The gateway's outcome text (its LastMessage).
    QString message;
    // False when the SMS log row could not be written; the failure has been reported and the send stands.
    bool logged = true;
    // True when the send was cancelled while it waited for the gateway: the provider may still deliver it.
    bool cancelled = false;
};

// Sends text to a recipient already normalised and checked, then writes the SMS log row. A close of the program
// requested meanwhile waits until both are done; the gateway's CancelSend ends the wait for the gateway at once.
// Errors of the driver itself reach the caller.
SendResult SendAndLog(iSMSGateWay& gateway, const QString& recipient, const QString& text, bool confirmationWanted);

} // namespace bsHelper
