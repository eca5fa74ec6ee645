#pragma once
// "Errors ignored step by step": a step that raises an error is skipped and the next one runs.

namespace bsHelper {

template <typename Step> void IgnoreErrors(Step step)
{
    try {
        step();
    } catch (...) {
        // The failing step is skipped.
    }
}

} // namespace bsHelper
