// platform/win32/os_module.cpp - libraries by their own names ("prog.dll"),
// looked for in the working (game) folder, then beside the executable, and
// loaded with LoadLibraryA from that path; file stamps. Any thread; the
// error text is per thread.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os.h"
#include "platform/common/os_module_search.h"
#include "platform/window.h"
#include "platform/win32/win32_names.h"

namespace zyn::plat {
namespace {

thread_local std::string moduleError;

// The system's own text for an error code, without its line end.
std::string SystemText(DWORD code) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string why = n && text ? std::string(text, n) : "";
    if (text) LocalFree(text);
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == ' ')) why.pop_back();
    char code16[32];
    snprintf(code16, sizeof code16, "error %lu", static_cast<unsigned long>(code));
    return why.empty() ? code16 : why + " (" + code16 + ")";
}

std::string LoaderError(const std::string& path, DWORD code) {
    return "cannot load '" + path + "': " + SystemText(code);
}

// Copies loaded by LoadModuleCopy; their files go when the module is freed
// (a loaded library's file cannot be deleted here).
struct CopiedModule {
    HMODULE module;
    std::string file;
};
CRITICAL_SECTION* CopiesLock() {
    static CRITICAL_SECTION section;
    static const bool ready = (InitializeCriticalSection(&section), true);
    (void)ready;
    return &section;
}
CopiedModule copies[64];

}  // namespace

std::string ModuleFileName(const char* name) { return name ? name : ""; }

const char kFolderSeparator = '\\';

bool NameHasFolder(const std::string& file) { return file.find_first_of("/\\:") != std::string::npos; }

bool FileIsThere(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

Module LoadModule(const char* name) {
    const std::string path = FindModuleFile(name);
    if (path.empty()) {
        moduleError = ModuleNotFoundText(name);
        return nullptr;
    }
    // No "cannot find a DLL" box from the system: the host reports it.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA(path.c_str());
    const DWORD code = GetLastError();
    SetErrorMode(mode);
    if (!module) moduleError = LoaderError(path, code);
    return module;
}

Module LoadModuleCopy(const std::string& path) {
    char folder[MAX_PATH];
    char copy[MAX_PATH];
    if (!GetTempPathA(sizeof folder, folder) || !GetTempFileNameA(folder, "zyn", 0, copy)) {
        moduleError = "cannot make a copy of " + path + ": " + SystemText(GetLastError());
        return nullptr;
    }
    if (!CopyFileA(path.c_str(), copy, FALSE)) {
        moduleError = "cannot copy " + path + " to " + copy + ": " + SystemText(GetLastError());
        DeleteFileA(copy);
        return nullptr;
    }
    HMODULE module = LoadLibraryA(copy);
    if (!module) {
        moduleError = LoaderError(path, GetLastError());
        DeleteFileA(copy);
        return nullptr;
    }
    // With every slot taken the copy stays in the temporary folder.
    EnterCriticalSection(CopiesLock());
    for (CopiedModule& c : copies) {
        if (!c.module) {
            c = CopiedModule{module, copy};
            break;
        }
    }
    LeaveCriticalSection(CopiesLock());
    return module;
}

const char* ModuleError() { return moduleError.c_str(); }

void* ModuleSymbol(Module module, const char* symbol) {
    if (!module || !symbol) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), symbol));
}

void FreeModule(Module module) {
    if (!module) return;
    FreeLibrary(static_cast<HMODULE>(module));
    EnterCriticalSection(CopiesLock());
    for (CopiedModule& c : copies) {
        if (c.module == module) {
            DeleteFileA(c.file.c_str());
            c = CopiedModule{nullptr, ""};
        }
    }
    LeaveCriticalSection(CopiesLock());
}

std::string ExecutableFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) return "";
    char* slash = strrchr(path, '\\');
    if (!slash) return "";
    *slash = '\0';
    return path;
}

FileStamp StampFile(const std::string& path) {
    FileStamp stamp;
    if (path.empty()) return stamp;
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return stamp;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info)) {
        stamp.exists = true;
        stamp.device = info.dwVolumeSerialNumber;
        stamp.inode = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        stamp.sizeBytes = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
        // 100 ns units since 1601.
        const uint64_t ticks = (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
        stamp.modifiedNs = static_cast<int64_t>(ticks * 100);
    }
    CloseHandle(file);
    return stamp;
}

}  // namespace zyn::plat
