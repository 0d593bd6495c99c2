// Name normalisation, extension stripping and pack name order on arbitrary text.
#include <cstdint>
#include <string>

#include "engine/files/file_layer.h"
#include "engine/files/pack.h"

// Splits the input at its first zero into a name and an extension, so "ab\0cd" gives "ab" and
// "cd", and runs the name calls on them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t split = text.find('\0');
    std::string name = text.substr(0, split);
    // A zero in the last byte makes split + 1 equal the size, which substr still accepts.
    std::string ext = split == std::string::npos ? "" : text.substr(split + 1);
    ext = ext.substr(0, ext.find('\0'));

    if (char* n = Normalize_File_Name(name.c_str(), ext.c_str())) {
        // Strip_Extension takes a writable pointer, so a copy keeps n whole for the comparison.
        std::string copy = n;
        Strip_Extension(copy.data());
        Pack_Compare_Names(n, name.c_str());
    }
    Normalize_File_Name(name.c_str(), nullptr);
    std::string stripped = name;
    Strip_Extension(stripped.data());
    Pack_Compare_Names(name.c_str(), ext.c_str());
    return 0;
}
