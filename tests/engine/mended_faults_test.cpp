// Faults found by reading the engine against fixtures written from the file
// layouts alone. Each case runs in a child process, so a case that crashes,
// ends the program or trips the sanitizer on faulty code fails on its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/display/pixel_format.h"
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
    {"texture operations without a 3D driver", Texture_Layer_Without_Driver},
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
