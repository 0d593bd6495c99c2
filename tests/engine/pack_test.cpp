/*
 * Exercises pack files through the ordinary file calls: the tests write small archives into a
 * temporary directory, open them as numbered packs and read their entries with Open_File and
 * Read_File. The handles expected here follow 50000 + 10 * pack number + slot, so a handle tells
 * which pack answered and which of its ten slots it took. The fixture starts the heap before a
 * test and closes the packs before it ends the heap.
 */
#include "engine/files/pack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/lib_error.h"
#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/pak_writer.h"

namespace {

class PackTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(Init_Mem(4 << 20, 4 << 20, 4000), 0u); }
    void TearDown() override {
        // Tries each pack number whether it is open or not, so a test may leave packs open. This
        // has to come before End_Mem.
        for (i32 n = 0; n < MAX_PACKS; ++n) Close_Pack_Number(n);
        End_Mem();
    }
    void Write_Pak(const std::string& file, const PakWriter& pak) {
        dir.write(file, pak.build().str());
    }
    // Sizes the string by the whole entry and reads from the current position, so it needs a
    // freshly opened handle. Read_File answers 1 for success, not a byte count as Read_File_Any
    // does.
    std::string Read_All(FileHandle h) {
        std::string s(static_cast<std::size_t>(File_Length(h)), '\0');
        EXPECT_EQ(Read_File(h, s.data(), static_cast<u32>(s.size())), 1);
        return s;
    }

    TempDir dir{true};
};

TEST_F(PackTest, FilesInPacksAreFoundBeforeTheDisk) {
    // X.HMX exists in both packs and on the disk with different text, so the text read back shows
    // which source won.
    Write_Pak("RES.PAK", PakWriter().add("X.HMX", "from res").add("maps\\A.MAP", "map"));
    Write_Pak("res2.pak", PakWriter().add("x.hmx", "from res2").add("Y.HMX", "y"));
    dir.write("X.HMX", "from disk");

    ASSERT_EQ(Open_Pack("res"), 1);
    ASSERT_EQ(Open_Pack("res2"), 2);
    EXPECT_EQ(Get_Pack_Count(), 2);

    FileHandle h = Open_File("x", "hmx");
    EXPECT_EQ(h, 50010);
    EXPECT_EQ(Read_All(h), "from res");
    FileHandle y = Open_File("Y", "HMX");
    EXPECT_EQ(y, 50020);
    FileHandle m = Open_File("MAPS\\a", "map");  // the directory part is part of the name
    // Slot 0 of pack 1 is still held by h, so this second open in the same pack gets slot 1: 50000
    // + 10 + 1.
    EXPECT_EQ(m, 50011);
    EXPECT_EQ(Open_File("a", "map"), -1);
    EXPECT_EQ(File_Exist("maps\\a", "map"), 1);
    Close_File(h);
    Close_File(y);
    Close_File(m);

    // Closing pack 1 does not renumber pack 2. The next open of x therefore gives 50020 and still
    // comes before the copy on disk.
    EXPECT_EQ(Close_Pack("RES"), 1);
    h = Open_File("x", "hmx");
    EXPECT_EQ(h, 50020);
    Close_File(h);
    EXPECT_EQ(Close_Pack("res"), 0);
}

TEST_F(PackTest, EleventhOpenFileFallsThroughToTheDisk) {
    Write_Pak("DATA.PAK", PakWriter().add("F.BIN", "pack"));
    ASSERT_EQ(Open_Pack("data"), 1);
    FileHandle handles[10];
    for (int i = 0; i < 10; ++i) {
        handles[i] = Open_File("f", "bin");
        EXPECT_EQ(handles[i], 50010 + i);
    }
    // The ten slots of pack 1 are taken. The next number, 50020, would belong to pack 2, so the
    // search goes on to the disk instead.
    EXPECT_EQ(Open_File("f", "bin"), -1);  // nothing on disk either
    dir.write("F.BIN", "disk");
    FileHandle disk = Open_File("f", "bin");
    ASSERT_GE(disk, 0);
    EXPECT_LT(disk, PACK_HANDLE_BASE);
    EXPECT_EQ(Read_All(disk), "disk");
    Close_File(disk);
    Close_File(handles[3]);
    EXPECT_EQ(Open_File("f", "bin"), 50013);  // the freed slot is reused
    // handles[3] holds 50013, the number just given out again, so this loop also closes the
    // reopened file.
    for (FileHandle h : handles) Close_File(h);
}

TEST_F(PackTest, SeekAndReadsAtTheEntryEnd) {
    Write_Pak("P.PAK", PakWriter().add("A", "0123456789").add("B", "next"));
    ASSERT_EQ(Open_Pack("p"), 1);
    FileHandle h = Open_File("a", nullptr);
    ASSERT_EQ(h, 50010);
    EXPECT_EQ(File_Length(h), 10);
    EXPECT_EQ(Seek_File(h, 0, 2), 10);
    EXPECT_EQ(Tell_File(h), 10);
    u8 b;
    EXPECT_EQ(Read_Byte(h, &b), 0);  // nothing past the entry, not even the next one
    char buf[16] = {};
    EXPECT_EQ(Read_File_Any(h, buf, 1), -1);
    EXPECT_EQ(Seek_File(h, 7, 0), 7);
    // Three bytes remain after position 7. Asking for four fails as a whole and leaves the
    // position alone.
    EXPECT_EQ(Read_File_Any(h, buf, 4), -1);  // no partial reads
    EXPECT_EQ(Tell_File(h), 7);
    EXPECT_EQ(Read_File_Any(h, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "789");
    // The position is 10 after the last read, so this would land on -10. It stays at 10, which is
    // why the next seek by -4 arrives at 6.
    EXPECT_EQ(Seek_File(h, -20, 1), -1);  // relative seek outside the entry is refused
    EXPECT_EQ(Seek_File(h, -4, 1), 6);
    u32 d;
    EXPECT_EQ(Read_Dword(h, &d), 1);
    // The bytes from position 6 are '6' to '9', 0x36 to 0x39, and the first one read is the lowest
    // byte of the value.
    EXPECT_EQ(d, 0x39383736u);
    EXPECT_EQ(Seek_File(h, 100, 0), 100);  // allowed, reads there fail
    EXPECT_EQ(Read_Byte(h, &b), 0);
    EXPECT_EQ(Write_File(h, "x", 1), 0);
    EXPECT_EQ(LibError, LIBERR_SHORT_WRITE);
    EXPECT_EQ(Close_File(h), 0);
}

TEST_F(PackTest, DamagedPacksAreRefusedAsFailedOpens) {
    ByteWriter dirOutside;
    // The header claims 3 entries of 24 bytes each, which with the count needs 74 bytes, but the
    // file has 27.
    dirOutside.u16(3).fixed("A", 16).u32(26).u32(1).u8('x');
    ByteWriter entryOutside;
    entryOutside.u16(1).fixed("A", 16).u32(26).u32(100).bytes("short");
    ByteWriter offsetWraps;
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which lies inside the file. A check of offset
    // plus size alone would let this entry pass.
    offsetWraps.u16(1).fixed("A", 16).u32(0xFFFFFFF0u).u32(0x20).bytes("x");
    ByteWriter noEntries;
    noEntries.u16(0).bytes("data");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"one byte", "\x01"},
        {"no entries", noEntries.str()},
        {"directory outside the file", dirOutside.str()},
        {"entry outside the file", entryOutside.str()},
        {"entry offset wrapping", offsetWraps.str()},
    };
    for (const Case& c : cases) {
        dir.write("BAD.PAK", c.bytes);
        EXPECT_EQ(Open_Pack("bad"), 0) << c.what;
        EXPECT_EQ(Get_Pack_Count(), 0) << c.what;
    }
    u32 freeBytes, freeSum, largest, total;
    Mem_Get_Stats(&freeBytes, &freeSum, &largest);
    total = freeSum;
    EXPECT_EQ(freeBytes, total);  // nothing kept
    // No used blocks means that the refused opens gave back whatever memory they had taken.
    EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);
}

TEST_F(PackTest, HandleIntoClosedPackFails) {
    Write_Pak("ONE.PAK", PakWriter().add("A", "one"));
    Write_Pak("TWO.PAK", PakWriter().add("A", "two"));
    ASSERT_EQ(Open_Pack("one"), 1);
    FileHandle stale = Open_File("a", nullptr);
    ASSERT_EQ(stale, 50010);
    EXPECT_EQ(Close_Pack_Number(1), 1);
    EXPECT_EQ(File_Length(stale), 0);
    char buf[4];
    EXPECT_EQ(Read_File(stale, buf, 1), 0);
    // Pack two gets number 1 again, so the stale 50010 now points at an open pack. It must still
    // fail because slot 0 has not been opened there.
    ASSERT_EQ(Open_Pack("two"), 1);  // the same number, slot 0 not yet taken
    EXPECT_EQ(Read_File(stale, buf, 1), 0);
    EXPECT_EQ(Tell_File(stale), -1);
    // Close_File also returns 0 for a live pack handle, so this result does not tell a stale
    // handle from a good one.
    EXPECT_EQ(Close_File(stale), 0);
    FileHandle fresh = Open_File("a", nullptr);
    EXPECT_EQ(fresh, 50010);
    EXPECT_EQ(Read_All(fresh), "two");
    Close_File(fresh);
    EXPECT_EQ(File_Length(59999), 0);  // pack number past the table
    EXPECT_EQ(Close_Pack_Number(10), 0);
    EXPECT_EQ(Close_Pack_Number(-1), 0);
}

TEST_F(PackTest, PlainFileAsSinglePack) {
    dir.write("GAME/MAP/m01.map", "mapdata");
    std::string path = dir.file("GAME/MAP/m01.map");
    i32 n = Open_File_As_Pack(path.c_str());
    ASSERT_EQ(n, 1);
    FileHandle h = Open_File("M01", "map");
    EXPECT_EQ(h, 50010);
    EXPECT_EQ(Read_All(h), "mapdata");
    Close_File(h);
    std::string backslashed = "GAME\\MAP\\M01.MAP";
    EXPECT_EQ(Open_File_As_Pack(backslashed.c_str()), 2);  // the pack's copy is found first
    EXPECT_EQ(Close_Pack_Slot(2), 1);
    // A one-file pack goes by its file name with the extension and without the directory, unlike
    // packs opened from a .PAK file.
    EXPECT_EQ(Close_Pack("m01.map"), 1);

    dir.write("EMPTY.MAP", "");
    EXPECT_EQ(Open_File_As_Pack("EMPTY.MAP"), 0);
    EXPECT_EQ(Open_File_As_Pack("NOPE.MAP"), 0);
    EXPECT_EQ(Get_Pack_Count(), 0);
}

// The one-file pack's image is not cleared before the file is read into it:
// its directory must be, or a name that fills the entry's 15 characters
// ends in whatever the heap held there before.
TEST_F(PackTest, SinglePackOfAFullLengthNameOnUsedHeap) {
    // Leaves 0xFF bytes in the freed heap, where the pack image may be placed next.
    void* used = New_Mem_Heap(4096);
    ASSERT_NE(used, nullptr);
    std::memset(used, 0xFF, 4096);
    Free_Mem(used);
    dir.write("ABCDEFGHIJK.MAP", "full");
    ASSERT_EQ(Open_File_As_Pack(dir.file("ABCDEFGHIJK.MAP").c_str()), 1);
    FileHandle h = Open_File("abcdefghijk", "map");
    ASSERT_EQ(h, 50010);
    EXPECT_EQ(Read_All(h), "full");
    Close_File(h);
}

TEST_F(PackTest, NinePacksAtMostAndPacksInsidePacks) {
    Write_Pak("OUTER.PAK",
              PakWriter().add("INNER.PAK", PakWriter().add("Z.TXT", "zz").build().str()));
    ASSERT_EQ(Open_Pack("outer"), 1);
    ASSERT_EQ(Open_Pack("inner"), 2);
    FileHandle h = Open_File("z", "txt");
    EXPECT_EQ(h, 50020);
    Close_File(h);
    for (int i = 3; i <= 9; ++i) {
        dir.write("P" + std::to_string(i) + ".PAK", PakWriter().add("Q", "q").build().str());
        EXPECT_EQ(Open_Pack(("p" + std::to_string(i)).c_str()), i);
    }
    // The file exists and is built like the others, so the refusal comes from the limit of nine.
    // Packs 1 and 2 are the outer and inner ones, and the loop added 3 to 9.
    dir.write("P10.PAK", PakWriter().add("Q", "q").build().str());
    EXPECT_EQ(Open_Pack("p10"), 0);
    EXPECT_EQ(Get_Pack_Count(), 9);
}

TEST_F(PackTest, NameOrder) {
    struct Case {
        const char* a;
        const char* b;
        // 0 is a match, -1 and 1 give the order, and 2 means that one of the names is empty.
        // Letters compare as upper case: '_' is 0x5F and 'a' counts as 0x41, hence 1.
        i32 want;
    } cases[] = {
        {"", "A", 2},     {"A", "", 2},       {"abc", "ABC", 0}, {"AB", "ABC", -1},
        {"ABC", "AB", 1}, {"A\\B", "A.B", 1}, {"\x80", "A", -1},  // bytes compare signed
        {"Z", "a", 1},    {"_", "a", 1},  // '_' sits above the upper-case letters
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pack_Compare_Names(c.a, c.b), c.want) << c.a << " / " << c.b;
    EXPECT_EQ(File_Exist("", nullptr), 0);
}

}  // namespace
