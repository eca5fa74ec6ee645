// Every driver's judging of a gateway's answer, with access data of any kind: the drivers are made from values
// handed over as they are, so no settings store is involved.
//
// Input: the driver's catalogue number (1 to 22, others wrap around; an odd hundreds digit picks German), the URL,
// the account, the password, the value of every other setting, then the answer as Windows-1252 bytes.

#include "FuzzText.h"
#include "core/drivers/GW24xCom.h"
#include "core/drivers/GWSmsItalyCom.h"
#include "core/drivers/GWWeb_2_SmsDe.h"
#include "core/drivers/GatewayCatalogue.h"
#include "core/drivers/clsGWAspSmsCom.h"
#include "core/drivers/clsGWClickatellCom.h"
#include "core/drivers/clsGWECallCH.h"
#include "core/drivers/clsGWEdisAT.h"
#include "core/drivers/clsGWFITSMSDE.h"
#include "core/drivers/clsGWFirmenSMSAT.h"
#include "core/drivers/clsGWMassenversandDE.h"
#include "core/drivers/clsGWSMSAT.h"
#include "core/drivers/clsGWSMSCreatorDE.h"
#include "core/drivers/clsGWSerienSMSDE.h"
#include "core/drivers/clsGWTopConceptDE.h"
#include "core/drivers/clsGWWekayCom.h"
#include "core/drivers/gwHslSMScom.h"
#include "core/drivers/gwHttpTextCom.h"
#include "core/drivers/gwSMSHostingIT.h"
#include "core/drivers/gwStandingWaveCoUk.h"
#include "core/drivers/gwTeamMessageDe.h"
#include "core/drivers/gwVFirstCom.h"
#include "core/services/bsLanguage.h"
#include "core/services/globals.h"
#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"
#include "core/transport/SecretMask.h"

#include <array>
#include <memory>

namespace {

using Make = std::unique_ptr<GatewayDriver> (*)(const SettingLookup&);

template <typename Driver> std::unique_ptr<GatewayDriver> make(const SettingLookup& values)
{
    return std::make_unique<Driver>(values);
}

// The drivers in the order of their catalogue numbers. SKYTE (12) judges through its ASPSMS driver.
constexpr std::array<Make, GatewayCatalogue::LastGateway> Drivers = {
    make<clsGWSMSAT>,         make<clsGWFirmenSMSAT>, make<clsGWEdisAT>,        make<clsGWMassenversandDE>,
    make<clsGWSerienSMSDE>,   make<clsGWFITSMSDE>,    make<clsGWTopConceptDE>,  make<clsGWWekayCom>,
    make<clsGWSMSCreatorDE>,  make<clsGWECallCH>,     make<clsGWAspSmsCom>,     make<clsGWAspSmsCom>,
    make<clsGWClickatellCom>, make<gwSMSHostingIT>,   make<GWSmsItalyCom>,      make<GW24xCom>,
    make<gwHslSMScom>,        make<gwTeamMessageDe>,  make<gwStandingWaveCoUk>, make<GWWeb_2_SmsDe>,
    make<gwHttpTextCom>,      make<gwVFirstCom>,
};

// The leading decimal digits of a field, at most nine of them.
unsigned leadingNumber(std::string_view field)
{
    unsigned number = 0;
    for (size_t i = 0; i < field.size() && i < 9 && field[i] >= '0' && field[i] <= '9'; ++i) {
        number = number * 10 + static_cast<unsigned>(field[i] - '0');
    }
    return number;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Fields fields(data, size);
    const unsigned number = leadingNumber(fields.next());
    const QString url = fuzz::ansiText(fields.next());
    const QString account = fuzz::ansiText(fields.next());
    const QString password = fuzz::ansiText(fields.next());
    const QString other = fuzz::ansiText(fields.next());
    const QString answer = fuzz::ansiText(fields.rest());

    CurrentLanguage = (number / 100) % 2 == 1 ? bsLanguage::German : bsLanguage::English;
    const auto driver = Drivers[(number + Drivers.size() - 1) % Drivers.size()]([&](const QString& name) {
        if (name == QStringLiteral("URL")) {
            return url;
        }
        if (name == QStringLiteral("Account")) {
            return account;
        }
        return name == QStringLiteral("Login") ? password : other;
    });
    const GatewayDriver::Verdict verdict = driver->JudgeAnswer(answer);

    QString code;
    QString statusText;
    bsHelper::ParseStatusLine(answer, code, statusText);
    fuzz::check(!verdict.accepted || code == QStringLiteral("200"), "only a 200 answer can be an acceptance");
    fuzz::check(!verdict.message.isEmpty(), "every verdict says something");
    // A password with a "*" could be made up again of the stars that hide it.
    if (password.size() >= bsHelper::MinEchoLength && !password.contains(u'*')) {
        for (const QString& form : {password, bsHelper::UrlEncode(password), bsHelper::CharRefEncode(password)}) {
            fuzz::check(!verdict.message.contains(form), "an echoed password never shows, as it is or encoded");
        }
    }
    return 0;
}
