/*
 * The single definition of the program-wide Gateway pointer.
 */
#include "core/gateways/iSMSGateWay.h"

std::unique_ptr<iSMSGateWay> Gateway;
