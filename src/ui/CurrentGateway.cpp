/*
 * Returns the current gateway object, raising error 91 with the program's title when none is set.
 */
#include "ui/CurrentGateway.h"

#include "app/ProgramError.h"
#include "app/globals.h"
#include "gateways/iSMSGateWay.h"

namespace {

constexpr qint32 ObjectNotSet = 91;

} // namespace

namespace ui {

iSMSGateWay& CurrentGateway()
{
    if (!Gateway) {
        throw ProgramError(ObjectNotSet, AppTitle, QStringLiteral("Object variable or With block variable not set"));
    }
    return *Gateway;
}

} // namespace ui
