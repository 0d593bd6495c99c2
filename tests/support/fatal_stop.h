// Fatal stops as exceptions, so a test can run on past one and ask which
// code a call stopped with: the fixture points the system error hook at
// Throw_Fatal.
#pragma once

#include "platform/types.h"

namespace test_support {

struct Fatal {
    i32 code;
};

[[noreturn]] inline void Throw_Fatal(i32 code) {
    throw Fatal{code};
}

// The fatal code that body stops with, 0 when it returns.
template <class F>
i32 Fatal_Of(F body) {
    try {
        body();
    } catch (const Fatal& f) {
        return f.code;
    }
    return 0;
}

}  // namespace test_support
