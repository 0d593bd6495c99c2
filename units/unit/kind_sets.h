// Whether a definition id is one of a listed few.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "platform/types.h"

inline bool Is_Kind_Of(i32 id, std::initializer_list<i32> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
