#pragma once

#include "data/vareloerror.h"

#include <QString>
#include <functional>

namespace varelo {

// The message of the refusal a piece of work raises; empty when it raises none.
inline QString ErrorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const VareloError& e) {
        return e.message();
    }
    return {};
}

// True when the work cancels itself silently (the user said no to a question).
inline bool IsAbort(const std::function<void()>& work)
{
    try {
        work();
    } catch (const VareloAbort&) {
        return true;
    }
    return false;
}

} // namespace varelo
