// Opens arbitrary bytes as a .PAK and reads every entry through the file calls.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/files/file_layer.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_work_dir.h"

namespace {
// The pack goes to a folder of its own, named by absolute path: libFuzzer
// reads corpus folders by relative path, so the working folder stays put.
std::string g_packPath;

bool Setup() {
    g_packPath = fuzz::Make_Work_Dir("pack") + "/FUZZ";
    return Init_Mem(64 << 20, 64 << 20, 60000) != 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    FILE* f = std::fopen((g_packPath + ".PAK").c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    i32 number = Open_Pack(g_packPath.c_str());
    if (number == 0) return 0;
    // Names taken from the directory itself, so lookups hit real entries.
    std::string names[4];
    u32 count = size >= 2 ? static_cast<u32>(data[0] | data[1] << 8) : 0;
    for (u32 i = 0; i < count && i < 4; ++i)
        names[i]
            .assign(reinterpret_cast<const char*>(data + 2 + 24 * i), 16)
            .resize(std::char_traits<char>::length(names[i].c_str()));
    char buf[256];
    for (const std::string& name : names) {
        if (name.empty()) continue;
        FileHandle h = Open_File(name.c_str(), nullptr);
        if (h < PACK_HANDLE_BASE) {
            if (h >= 0) Close_File(h);
            continue;
        }
        i32 len = File_Length(h);
        while (Read_File_Any(h, buf, sizeof buf) > 0) {
        }
        Seek_File(h, len / 2, 0);
        Read_File(h, buf, 7);
        Seek_File(h, -3, 1);
        Seek_File(h, -1, 2);
        u32 d;
        Read_Dword(h, &d);
        Close_File(h);
    }
    Close_Pack_Number(number);
    return 0;
}
