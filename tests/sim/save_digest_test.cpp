// The save stream's digest mode feeds the hash exactly the bytes a save
// would write, so anything that saves itself can be digested.
#include <gtest/gtest.h>

#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "engine/memory/heap.h"
#include "tests/support/temp_dir.h"

namespace {

// The chain stops at the first field that fails and returns 0. The string's size counts its
// terminator, so five bytes are passed for "walk".
i32 Save_Fields(SaveLoadManager& s) {
    u8 a = 7;
    i16 b = -2;
    u32 c = 0xA1B2C3D4u;
    float d = 1.25f;
    char text[] = "walk";
    return s.SL1(&a) && s.SL2(&b) && s.SL4(&c) && s.SL4(&d) && s.SLString(text, sizeof text);
}

TEST(SaveDigest, DigestsTheBytesASaveWrites) {
    ASSERT_NE(Init_Mem(4 << 20, 4 << 20, 1000), 0u);
    {
        TempDir dir(true);
        SaveLoadManager file;
        ASSERT_EQ(file.Open4Save("fields"), 1);
        ASSERT_EQ(Save_Fields(file), 1);
        file.Close();
        // The header is cut off because the digest covers only the bytes after it.
        const std::string bytes = dir.read("FIELDS.SAV").substr(SAV_HEADER_SIZE);

        StateHash expected;
        expected.Bytes(bytes.data(), bytes.size());
        StateHash h;
        SaveLoadManager digest;
        digest.Open4Digest(&h);
        ASSERT_EQ(Save_Fields(digest), 1);
        // In digest mode the position counts the bytes hashed, so it must equal the length of the
        // file's body.
        EXPECT_EQ(digest.Tell(), static_cast<i32>(bytes.size()));
        digest.Close();
        EXPECT_EQ(h.Value(), expected.Value());
        EXPECT_FALSE(digest.IsLoading());
        u8 more = 1;
        EXPECT_EQ(digest.SL1(&more), 0) << "a closed digest takes nothing";
        // The refused byte must not have reached the hash either.
        EXPECT_EQ(h.Value(), expected.Value());
    }
    End_Mem();
}

}  // namespace
