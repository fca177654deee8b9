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

} // namespace varelo
