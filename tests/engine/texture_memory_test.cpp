/*
 * Drives the texture memory of the software, Glide and Direct3D drivers by binding and evicting
 * textures, then compares addresses, rings and logged driver calls. For software and Glide, a free
 * window (windowStart, windowSize) tells where the next texture can go, and when there is no room
 * the oldest in the ring make way. Under Direct3D it is a failed creation that triggers eviction.
 * Errors that end the program are run in a child process, whose exit status and error text are
 * checked.
 */
#include "engine/textures/texture_memory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/textures/texture.h"
#include "platform/process.h"
#include "tests/render3d/recording_driver.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int KB = 1024;
constexpr int MB = 1024 * KB;

class TextureMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(Init_Mem(4 << 20, 4 << 20, 4000), 0u); }
    // Textures here hold just their creation reference, so one release each is enough. The driver
    // must outlive them, and the heap closes last.
    void TearDown() override {
        for (Texture* t : made) Texture_Release(t);
        driver.reset();
        End_Mem();
    }
    // The default range ends at 2 MB - 1, so an empty software memory has a window one byte short
    // of 2 MB.
    RecordingDriver& Use(int type, int low = 0, int high = 2 * MB - 1) {
        driver = std::make_unique<RecordingDriver>(type, low, high);
        return *driver;
    }
    // A texture of 16-bit pixels taking bytes of texture memory.
    Texture* Make(int bytes, int width = 256) {
        // Two bytes a pixel: 64 KB at width 256 gives 128 rows. bytes must be a multiple of 2 *
        // width, or the texture comes out smaller than asked.
        int height = bytes / 2 / width;
        pixels.emplace_back(static_cast<std::size_t>(bytes), 0);
        Texture* t = Texture_Create_Ref(pixels.back().data(), width, height, PIXEL_RGB565, 0);
        made.push_back(t);
        return t;
    }
    // Reads the last word of each logged creation, in order of creation. A logged "Create_Texture
    // failed" would make stoul throw, so call this while the log holds no failure.
    std::vector<std::uintptr_t> Addresses() const {
        std::vector<std::uintptr_t> out;
        for (const std::string& line : driver->Lines("Create_Texture"))
            out.push_back(std::stoul(line.substr(line.rfind(' ') + 1)));
        return out;
    }

    TempDir dir{true};
    std::vector<std::vector<u8>> pixels;
    std::vector<Texture*> made;
    std::unique_ptr<RecordingDriver> driver;
};

TEST_F(TextureMemoryTest, SoftwareMemoryFillsThenEvictsTheOldestFirst) {
    Use(DRIVER_SOFTWARE);
    std::vector<Texture*> t;
    for (int i = 0; i < 9; ++i) t.push_back(Make(256 * KB, 128));
    for (int i = 0; i < 7; ++i) Texture_Bind(t[i]);
    EXPECT_EQ(driver->freed, 0);
    // Seven textures take 1792 KB. The range ends one byte below 2 MB, so the remaining window is
    // one byte too small for the eighth.
    EXPECT_EQ(Soft3D_Tex_Mem.windowStart, 7 * 256 * KB);
    EXPECT_EQ(Soft3D_Tex_Mem.windowSize, 256 * KB - 1);

    // The eighth no longer fits below the end: the oldest goes, and the new
    // one takes its place at the bottom.
    Texture_Bind(t[7]);
    EXPECT_EQ(driver->freed, 1);
    EXPECT_EQ(t[0]->driverCopy, nullptr);
    EXPECT_EQ(Addresses().back(), 0u);
    // Nothing is free until the next oldest goes; then exactly its space is.
    EXPECT_EQ(Soft3D_Tex_Mem.windowSize, 0);
    Texture_Bind(t[8]);
    EXPECT_EQ(t[1]->driverCopy, nullptr);
    EXPECT_EQ(Addresses().back(), static_cast<std::uintptr_t>(256 * KB));
    EXPECT_EQ(Soft3D_Tex_Mem.windowStart, 512 * KB);
    EXPECT_EQ(Soft3D_Tex_Mem.windowSize, 0);
    // t[2], now the oldest, starts at 512 KB, and top stands at the same address.
    EXPECT_EQ(Soft3D_Tex_Mem.top, 512 * KB);
    EXPECT_EQ(Soft3D_Tex_Mem.head, t[8]);
    EXPECT_EQ(Tex_Ring_Oldest(Soft3D_Tex_Mem.head), t[2]);
}

TEST_F(TextureMemoryTest, EvictingOutOfOrderMovesTheHeadAndKeepsTheWindow) {
    Use(DRIVER_SOFTWARE);
    Texture* a = Make(64 * KB);
    Texture* b = Make(64 * KB);
    Texture* c = Make(64 * KB);
    for (Texture* t : {a, b, c}) Texture_Bind(t);
    TexMemAddress before = Soft3D_Tex_Mem;
    // c is the newest, so the head steps back to b, but the space of c is not given back to the
    // window.
    Texture_Evict(c);
    EXPECT_EQ(Soft3D_Tex_Mem.head, b);
    EXPECT_EQ(Soft3D_Tex_Mem.windowStart, before.windowStart);
    EXPECT_EQ(Soft3D_Tex_Mem.windowSize, before.windowSize);
    Texture_Evict(a);
    EXPECT_EQ(Soft3D_Tex_Mem.top, 64 * KB);
    // Once the ring empties the memory starts again from the bottom.
    Texture_Evict(b);
    EXPECT_EQ(Soft3D_Tex_Mem.head, nullptr);
    EXPECT_EQ(Soft3D_Tex_Mem.windowStart, 0);
    EXPECT_EQ(Soft3D_Tex_Mem.windowSize, 2 * MB - 1);
}

TEST_F(TextureMemoryTest, GlideKeepsTexturesInsideTwoMegabyteBlocks) {
    Use(DRIVER_GLIDE, 0, 4 * MB);
    // Both halves are equal: the lower one is chosen.
    EXPECT_EQ(Glide_Tex_Mem.windowStart, 0);
    EXPECT_EQ(Glide_Tex_Mem.windowSize, 2 * MB);
    Texture* big = Make(1536 * KB, 768);
    Texture_Bind(big);
    EXPECT_EQ(Addresses().back(), 0u);
    // big leaves 512 KB in the lower block, so the window moves to the larger gap, the untouched
    // upper block.
    EXPECT_EQ(Glide_Tex_Mem.windowStart, 2 * MB);
    EXPECT_EQ(Glide_Tex_Mem.windowSize, 2 * MB);
    Texture* next = Make(1 * MB);
    Texture_Bind(next);
    EXPECT_EQ(Addresses().back(), static_cast<std::uintptr_t>(2 * MB));
    // A failed creation leaves the texture out of the ring.
    driver->failCreates = 1;
    Texture* refused = Make(64 * KB);
    // Called directly so that the 0 returned for the failed creation can be checked.
    EXPECT_EQ(Glide_Tex_Mem_Load(refused), 0);
    EXPECT_EQ(refused->driverCopy, nullptr);
    EXPECT_EQ(Glide_Tex_Mem.head, next);
}

TEST_F(TextureMemoryTest, GlideAboveFourMegabytesKeepsEveryTextureInsideOneBlock) {
    Use(DRIVER_GLIDE, 0, 8 * MB);
    std::vector<Texture*> t;
    // Each leaves 512 KB of its 2 MB block, too little for another, so four fill the memory and
    // the last two evict one each.
    for (int i = 0; i < 6; ++i) t.push_back(Make(1536 * KB, 768));
    for (Texture* texture : t) Texture_Bind(texture);
    // A texture that does not fit the rest of a block moves on to the next
    // one; with no block left it takes the oldest texture's place.
    const std::vector<std::uintptr_t> expected{0, 2 * MB, 4 * MB, 6 * MB, 0, 2 * MB};
    EXPECT_EQ(Addresses(), expected);
    for (std::uintptr_t at : Addresses())
        EXPECT_EQ(at / (2 * MB), (at + 1536 * KB - 1) / (2 * MB)) << at;
    EXPECT_EQ(driver->freed, 2);
    EXPECT_EQ(t[0]->driverCopy, nullptr);
    EXPECT_EQ(t[1]->driverCopy, nullptr);
    // Small textures fill a block before the next one is begun.
    Texture_Flush_Driver();
    // a and b end at 1792 KB, leaving 256 KB in the block, so c with its 512 KB starts the next
    // block at 2 MB.
    Texture* a = Make(1 * MB, 512);
    Texture* b = Make(768 * KB, 384);
    Texture* c = Make(512 * KB, 256);
    for (Texture* texture : {a, b, c}) Texture_Bind(texture);
    const std::vector<std::uintptr_t> after = Addresses();
    // The log still holds the six earlier creations, so just the last three are compared.
    EXPECT_EQ(std::vector<std::uintptr_t>(after.end() - 3, after.end()),
              (std::vector<std::uintptr_t>{0, 1 * MB, 2 * MB}));
}

TEST_F(TextureMemoryTest, Direct3DEvictsOldestFirstOnlyWhileCreationFails) {
    Use(DRIVER_DIRECT3D);
    std::vector<Texture*> t;
    for (int i = 0; i < 4; ++i) t.push_back(Make(64 * KB));
    for (int i = 0; i < 3; ++i) Texture_Bind(t[i]);
    driver->Clear();
    // The first two tries fail and each costs one resident texture, oldest first; the third
    // succeeds, so t[2] survives.
    driver->failCreates = 2;
    Texture_Bind(t[3]);
    EXPECT_EQ(driver->log, (std::vector<std::string>{"Create_Texture failed", "Free_Texture 1",
                                                     "Create_Texture failed", "Free_Texture 2",
                                                     "Create_Texture 4 256x128 format 2 at 0",
                                                     "Upload 4", "Bind 4"}));
    EXPECT_EQ(D3D_Tex_Ring, t[3]);
    EXPECT_EQ(Tex_Ring_Oldest(D3D_Tex_Ring), t[2]);
    Texture_Evict(t[3]);
    EXPECT_EQ(D3D_Tex_Ring, t[2]);
}

struct FatalCase {
    const char* what;
    int driver;
    std::function<void(TextureMemoryTest*)> body;
    const char* code;
};

// Gives the case bodies, which receive a plain TextureMemoryTest pointer, a public way to the
// protected Make.
class TextureMemoryFatal : public TextureMemoryTest {
  public:
    void Run(const FatalCase& c) {
        // The driver is built inside the child, so a fatal end there leaves this process able to
        // go on with the next case.
        ChildResult r = Run_In_Child([&] {
            Use(c.driver);
            c.body(this);
        });
        EXPECT_TRUE(r.exited) << c.what;
        EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE)) << c.what;
        EXPECT_NE(r.err.find(std::string("Library Error# ") + c.code), std::string::npos)
            << c.what << ": " << r.err;
    }
    Texture* New(int bytes) { return Make(bytes); }
};

TEST_F(TextureMemoryFatal, OnlyWhatCannotBeMendedEndsTheProgram) {
    // 4 MB exceeds the whole range of 2 MB - 1, so evicting a cannot make room.
    auto tooBig = [](TextureMemoryTest* t) {
        Texture* a = static_cast<TextureMemoryFatal*>(t)->New(64 * KB);
        Texture_Bind(a);
        Texture_Bind(static_cast<TextureMemoryFatal*>(t)->New(4 * MB));
    };
    auto emptyRing = [](TextureMemoryTest* t) {
        Texture* a = static_cast<TextureMemoryFatal*>(t)->New(64 * KB);
        // Goes through the driver table because Texture_Evict does nothing for a texture without a
        // driver copy.
        Driver_Table.Tex_Mem_Evict(a);
    };
    auto notTheOne = [](TextureMemoryTest* t) {
        Texture* a = static_cast<TextureMemoryFatal*>(t)->New(64 * KB);
        Texture* b = static_cast<TextureMemoryFatal*>(t)->New(64 * KB);
        Texture_Bind(a);
        Driver_Table.Tex_Mem_Evict(b);
    };
    auto neverCreated = [](TextureMemoryTest*) {
        // Nothing has been bound yet, so the ring is empty and the first failed creation finds no
        // texture to evict.
        RecordingDriver::active->failCreates = 1000;
        Texture* a = Texture_Create_Ref(nullptr, 4, 4, PIXEL_RGB565, 0);
        Texture_Bind(a);
    };
    const FatalCase cases[] = {
        {"software: no room", DRIVER_SOFTWARE, tooBig, "02000052"},
        {"software: empty ring", DRIVER_SOFTWARE, emptyRing, "02000050"},
        {"software: not the one", DRIVER_SOFTWARE, notTheOne, "02000051"},
        {"glide: no room", DRIVER_GLIDE, tooBig, "02000103"},
        {"glide: empty ring", DRIVER_GLIDE, emptyRing, "02000101"},
        {"glide: not the one", DRIVER_GLIDE, notTheOne, "02000102"},
        {"direct3d: nothing to evict", DRIVER_DIRECT3D, neverCreated, "02000056"},
        {"direct3d: empty ring", DRIVER_DIRECT3D, emptyRing, "02000054"},
        {"direct3d: not the one", DRIVER_DIRECT3D, notTheOne, "02000055"},
    };
    for (const FatalCase& c : cases) Run(c);
}

}  // namespace
