// platform/win32/com_handle.h - the layer's handles to the system's objects:
// each handle holds one reference, in its member `com`. Include after
// win32_names.h.
#pragma once

#include <cstdint>
#include <new>

namespace zyn::plat {

// Takes the reference a system call handed out (its result r, the object com)
// into a new handle at *out. On any failure *out is null and no reference is
// kept: the system's code, nullCode for a success without an object, or
// noMemoryCode (the reference given back) when the handle cannot be made.
template <typename Handle, typename Com>
HRESULT AdoptReference(HRESULT r, Com* com, Handle** out, HRESULT nullCode, HRESULT noMemoryCode) {
    *out = nullptr;
    if (FAILED(r)) return r;
    if (!com) return nullCode;
    auto* handle = new (std::nothrow) Handle{};
    if (!handle) {
        com->Release();
        return noMemoryCode;
    }
    handle->com = com;
    *out = handle;
    return S_OK;
}

// Gives back the handle's reference and frees the handle; the count the
// system says is left.
template <typename Handle>
uint32_t ReleaseHandle(Handle* handle) {
    if (!handle) return 0;
    const ULONG left = handle->com->Release();
    delete handle;
    return left;
}

}  // namespace zyn::plat
