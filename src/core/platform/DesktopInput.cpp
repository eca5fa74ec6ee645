#include "core/platform/DesktopInput.h"

namespace {

// No desktop to reach: no key is ever down and nothing is sent.
class InactiveDesktopInput : public DesktopInput
{
public:
    bool isKeyDown(qint32) override { return false; }
    void setLeftButton(bool) override {}
    void pressCopyKeys() override {}
    bool pointerHeldByOther() override { return false; }
    void pressEscape() override {}
};

std::unique_ptr<DesktopInput>& installed()
{
    static std::unique_ptr<DesktopInput> backend = std::make_unique<InactiveDesktopInput>();
    return backend;
}

} // namespace

namespace desktopinput {

DesktopInput& current()
{
    return *installed();
}

void setCurrent(std::unique_ptr<DesktopInput> backend)
{
    installed() = backend ? std::move(backend) : std::make_unique<InactiveDesktopInput>();
}

} // namespace desktopinput
