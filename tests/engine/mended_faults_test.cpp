// Faults found by reading the engine against fixtures written from the file
// layouts alone. Each case runs in a child process, so a case that crashes,
// ends the program or trips the sanitizer on faulty code fails on its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/lib_error.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/arena.h"
#include "engine/memory/heap.h"
#include "engine/textures/texture.h"
#include "tests/render3d/recording_driver.h"
#include "tests/support/child_process.h"

namespace {

// What a case saw, empty when it held.
using Seen = std::string;

std::string Expect(bool held, const char* what) {
    return held ? std::string() : std::string(what) + "\n";
}

// A slot table too small for the fixed slots is refused before anything
// is written into it.
Seen Heap_With_Too_Few_Handles() {
    Seen seen;
    for (u32 handles : {0u, 1u, 36u, 39u}) {
        LibError = 0;
        if (Init_Mem(0, 65536, handles) != 0) End_Mem();
        seen += Expect(LibError == LIBERR_HEAP_CREATE, "a heap was made on too few handles");
    }
    return seen;
}

// An arena of a size between two steps can be filled to its last byte.
Seen Arena_Filled_Exactly() {
    if (Init_Mem(0, 65536, 100) == 0) return "no heap";
    Arena_Create(0, 1000);
    u8* p = static_cast<u8*>(Arena_Alloc(996));
    p[995] = 1;
    Seen seen = Expect(Arena_Alloc(0) == p + 1008, "the arena is not 1008 bytes");
    Arena_Free_All();
    End_Mem();
    return seen;
}

Seen Arena_Mode_Flag_Kept() {
    Arena_Enable(5);
    return Expect(Arena_Is_Enabled() == 5, "the arena flag was not kept");
}

// Texture operations with no 3D driver bound do nothing: binding, drawing,
// uploading and releasing a texture that is still resident from before.
Seen Texture_Layer_Without_Driver() {
    if (Init_Mem(4 << 20, 4 << 20, 4000) == 0) return "no heap";
    std::vector<u8> pixels(4 * 4 * 2, 0x5A);
    Texture* resident = Texture_Create_Ref(pixels.data(), 4, 4, PIXEL_RGB565, 0);
    Texture* other = Texture_Create_Ref(pixels.data(), 4, 4, PIXEL_RGB565, 0);
    RecordingDriver driver(DRIVER_SOFTWARE);
    Texture_Bind(resident);
    if (!resident->driverCopy) return "the software driver made no copy";
    Driver_Table.Tex_Mem_Load = nullptr;
    Driver_Table.Tex_Mem_Evict = nullptr;
    Driver_Type = DRIVER_NONE;
    driver.Clear();
    Texture_Bind(other);
    Texture_Bind(nullptr);
    Texture_Upload(other);
    Seen seen = Expect(Texture_Draw(other, 1, 2) == 0, "a draw without a driver succeeded");
    seen += Expect(other->driverCopy == nullptr, "a copy was made without a driver");
    seen += Expect(driver.log.empty(), "the driver was called");
    Texture_Release(resident);
    Texture_Release(other);
    return seen;
}

struct FaultCase {
    const char* fault;
    Seen (*run)();
};

const FaultCase kCases[] = {
    {"1: Init_Mem with too few handles", Heap_With_Too_Few_Handles},
    {"2: an arena filled to the byte", Arena_Filled_Exactly},
    {"3: the arena mode flag", Arena_Mode_Flag_Kept},
    {"9: texture operations without a 3D driver", Texture_Layer_Without_Driver},
};

TEST(MendedFaults, EachCaseHoldsInItsOwnProcess) {
    for (const FaultCase& c : kCases) {
        ChildResult r = Run_In_Child([&] {
            Seen seen = c.run();
            std::fputs(seen.c_str(), stdout);
            std::fflush(stdout);
            std::_Exit(seen.empty() ? 0 : 1);
        });
        EXPECT_TRUE(r.exited && r.status == 0) << c.fault << " (exit " << r.exited << ", status "
                                               << r.status << "): " << r.out << r.err;
    }
}

}  // namespace
