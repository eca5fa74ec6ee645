/*
 * Every send is refused through Refuse, which stores a fixed text for LastMessage; the name and
 * the home page are constants.
 */
#include "core/gateways/GWNoGateway.h"

// Fails for the whole list, whatever it holds.
bool GWNoGateway::SendManySms(const QStringList&, const QString&, bool)
{
    return Refuse();
}

bool GWNoGateway::SendSMS(const QString&, const QString&, bool)
{
    return Refuse();
}

QString GWNoGateway::Name() const
{
    return QStringLiteral("Dummy");
}

QString GWNoGateway::HomePage() const
{
    return QStringLiteral("www.korval.de");
}

// A fixed English text, shown in every language.
bool GWNoGateway::Refuse()
{
    mStrLastMessage = QStringLiteral("Sorry, cannot send any SMS!");
    return false;
}
