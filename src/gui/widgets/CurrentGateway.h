#pragma once
// The current gateway driver for the windows; a start-up that could not create one raises error 91.

class iSMSGateWay;

namespace ui {

iSMSGateWay& CurrentGateway();

} // namespace ui
