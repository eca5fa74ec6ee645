#include "app/bsMain.h"

namespace bsMain {

int Main()
{
    return 0;
}

void Shutdown() {}

} // namespace bsMain
