// The installed game's registry value as pathcopy reads it: arbitrary bytes
// stored as a value of any type, read into a buffer of an arbitrary size and
// cut to its folder. Nothing is read or written outside the buffer (the
// sanitizer sees the heap buffer's ends); the folder is a prefix of the
// value.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pathcopy/pathcopy.h"
#include "platform/registry.h"
#include "tests/fuzz/fuzz_fatal.h"

namespace {
bool Setup() {
    const std::string registry = fuzz::Make_Work_Dir("pathcopy") + "/registry";
    setenv("TORV_REGISTRY", registry.c_str(), 1);
    return true;
}

// The text in place, cut: a prefix of what it was, still terminated.
void Check_Cut(const std::string& text) {
    std::vector<char> cut(text.begin(), text.end());
    cut.push_back(0);
    CutLastPathPart(cut.data());
    const std::size_t n = std::strlen(cut.data());
    if (n > std::strlen(text.c_str()) || text.compare(0, n, cut.data()) != 0) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (size < 2) return 0;
    const DWORD types[] = {REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD};
    const DWORD type = types[data[0] % 4];
    const DWORD bufferSize = data[1];
    const std::string value(reinterpret_cast<const char*>(data + 2), size - 2);
    Check_Cut(value);

    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY_PATH, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        std::abort();
    RegSetValueExA(key, "Execute", 0, type, reinterpret_cast<const u8*>(value.data()),
                   static_cast<DWORD>(value.size()));
    RegCloseKey(key);

    // Exactly bufferSize bytes on the heap, so that a step past either end
    // is seen.
    std::vector<char> buffer(bufferSize);
    if (ReadRegString(INSTALL_KEY_PATH, INSTALL_VALUE, buffer.data(), bufferSize)) {
        const void* end = std::memchr(buffer.data(), 0, buffer.size());
        if (!end) __builtin_trap();
        const std::string read(buffer.data());
        if (value.compare(0, read.size(), read) != 0) __builtin_trap();
        CutLastPathPart(buffer.data());
        if (!std::memchr(buffer.data(), 0, buffer.size())) __builtin_trap();
    }
    return 0;
}
