// platform/vector_path.h - the one chooser of vector paths. Each subsystem
// that has vector kernels keeps a table of its paths, from the reference
// (row 0, always usable) to the fastest, and names its own environment
// variable beside it; the processor check and the choice live here.
#pragma once

#include <cstddef>

namespace zyn::plat {

enum class CpuFeature { none, sse2, ssse3, avx2, avx512 };

// True for none; else whether the processor (and the OS, for avx2) offers it.
bool CpuHas(CpuFeature feature);

// One row of a subsystem's table; kernels is null where the path is not
// compiled into this build.
template <class Kernels>
struct VectorPathRow {
    const char* name;
    CpuFeature feature;
    const Kernels* kernels;
};

struct PathOption {
    const char* name;
    bool usable;
};
// The row `envVariable` names when it is usable, else the last usable row;
// row 0 when none is. The variable is read at each call.
size_t ChoosePathRow(const PathOption* options, size_t count, const char* envVariable);
// The row of that name when it is usable; count when none is.
size_t FindPathRow(const PathOption* options, size_t count, const char* name);

template <class Kernels>
bool PathUsable(const VectorPathRow<Kernels>& row) {
    return row.kernels && CpuHas(row.feature);
}

template <class Kernels, size_t N>
size_t ChooseVectorPathRow(const VectorPathRow<Kernels> (&rows)[N], const char* envVariable) {
    PathOption options[N];
    for (size_t i = 0; i < N; ++i) options[i] = {rows[i].name, PathUsable(rows[i])};
    return ChoosePathRow(options, N, envVariable);
}

// The usable row of that name; null when there is none.
template <class Kernels, size_t N>
const VectorPathRow<Kernels>* FindVectorPathRow(const VectorPathRow<Kernels> (&rows)[N], const char* name) {
    PathOption options[N];
    for (size_t i = 0; i < N; ++i) options[i] = {rows[i].name, PathUsable(rows[i])};
    const size_t row = FindPathRow(options, N, name);
    return row < N ? &rows[row] : nullptr;
}

}  // namespace zyn::plat
