// platform/win32/same_values.h - a compile-time check that the layer's own
// constants are the system's: two lists of the same length, value for value.
#pragma once

#include <cstddef>

namespace zyn::plat {

template <typename A, typename B, size_t N>
constexpr bool SameValues(const A (&layer)[N], const B (&system)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (static_cast<long long>(layer[i]) != static_cast<long long>(system[i])) return false;
    }
    return true;
}

}  // namespace zyn::plat
