/*
 * Hands the windows the global gateway driver, and raises error 91 with the program title as its
 * source when no driver is set.
 */
#include "gui/widgets/CurrentGateway.h"

#include "core/gateways/iSMSGateWay.h"
#include "core/platform/ProgramError.h"
#include "core/services/globals.h"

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
