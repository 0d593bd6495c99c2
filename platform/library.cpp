/*
 * Loads shared libraries and finds their entries through dlopen and dlsym while accepting
 * Windows-style names. LoadLibraryA turns a .dll name into a lib*.so name and, unless it includes
 * a folder, tries the folders listed in an environment variable before the loader's own search.
 * GetProcAddress strips stdcall decoration before its lookup.
 */
#include "platform/library.h"

#include <dlfcn.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kNameLimit = 256;

bool Has_Dll_Suffix(const char* name, size_t length) {
    return length > 4 && strcasecmp(name + length - 4, ".dll") == 0;
}

// A trailing "@digits" of a stdcall name, or null.
const char* Byte_Count_Suffix(const char* name) {
    const char* at = std::strrchr(name, '@');
    if (!at || at[1] == 0) return nullptr;
    for (const char* p = at + 1; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p))) return nullptr;
    return at;
}

HMODULE Open_In_Path(const char* file) {
    const char* path = std::getenv(LIBRARY_PATH_VARIABLE);
    if (!path) return nullptr;
    std::string folders(path);
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        // Without this, end + 1 would wrap to 0 after the last folder and the loop would start
        // over. Empty entries, as in a::b, are skipped.
        if (end == std::string::npos) end = folders.size();
        if (end > start) {
            const std::string full = folders.substr(start, end - start) + "/" + file;
            if (HMODULE m = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL)) return m;
        }
        start = end + 1;
    }
    return nullptr;
}

}  // namespace

void Library_File_Name(const char* name, char* out, size_t size) {
    const size_t length = std::strlen(name);
    if (!Has_Dll_Suffix(name, length)) {
        std::snprintf(out, size, "%s", name);
        return;
    }
    // The prefix goes before the file's own name, after any folder.
    const char* slash = std::strrchr(name, '/');
    const int folder = slash ? static_cast<int>(slash - name + 1) : 0;
    // For example, mods/Voice.DLL has length 14 and folder 5, which leaves 5 characters of name
    // and gives mods/libVoice.so.
    std::snprintf(out, size, "%.*slib%.*s.so", folder, name, static_cast<int>(length - 4) - folder,
                  name + folder);
}

void Plain_Entry_Name(const char* name, char* out, size_t size) {
    const char* suffix = Byte_Count_Suffix(name);
    // Both marks are required: _Mix@12 becomes Mix, while Mix@12 and _Mix stay as they are.
    const bool decorated = suffix && name[0] == '_';
    const char* start = decorated ? name + 1 : name;
    const size_t length = decorated ? static_cast<size_t>(suffix - start) : std::strlen(start);
    std::snprintf(out, size, "%.*s", static_cast<int>(length), start);
}

HMODULE LoadLibraryA(const char* name) {
    if (!name || !*name || std::strlen(name) >= kNameLimit) return nullptr;
    // Renaming drops 4 characters and adds 6, so a name of 255 still fits with its terminator.
    char file[kNameLimit + 8];
    Library_File_Name(name, file, sizeof file);
    // A name with a folder is taken as it is.
    if (std::strchr(file, '/')) return dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (HMODULE m = Open_In_Path(file)) return m;
    return dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name || std::strlen(name) >= kNameLimit) return nullptr;
    char plain[kNameLimit];
    Plain_Entry_Name(name, plain, sizeof plain);
    void* symbol = dlsym(module, plain);
    FARPROC entry = nullptr;
    static_assert(sizeof entry == sizeof symbol);
    // Copies the bits because C++ does not guarantee a cast from an object pointer to a function
    // pointer.
    std::memcpy(&entry, &symbol, sizeof entry);
    return entry;
}

BOOL FreeLibrary(HMODULE module) {
    // dlclose returns 0 on success, the reverse of the BOOL given here; a null module gives 0
    // without calling it.
    return module && dlclose(module) == 0 ? 1 : 0;
}
