/*
 * Writes small .SPK archives into the SOUND folder of a temporary directory, opens them through
 * `SoundArchive`, and checks what the index answers. `SpkWriter` builds well-formed archives;
 * broken or odd ones are cut short or put together byte by byte. A lookup has two halves:
 * `GetOffset` finds the record and positions the archive's own file, then `Read_Here` reads from
 * that handle without seeking. An archive must be open for lookups to answer, and an object opens
 * one archive at a time.
 */
#include "audio/archive/sound_archive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tools/formats/spk_writer.h"

namespace {

// Reads from wherever the handle stands, so it checks the position `GetOffset` left. A short read
// gives an empty string, which then fails the comparison in the calling test.
std::string Read_Here(FileHandle f, u32 n) {
    std::string s(n, '\0');
    if (n && Read_File_Any(f, s.data(), n) != static_cast<i32>(n)) return "";
    return s;
}

void Put_Archive(const TempDir& dir, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(dir.file("SOUND"));
    dir.write("SOUND/" + name, bytes);
}

}  // namespace

TEST(SoundArchiveIndex, RecordsFollowTheUnusedValues) {
    TempDir dir(true);
    Put_Archive(dir, "BRIEF.SPK",
                SpkWriter()
                    .reserved(3)
                    .add(7, "first")
                    .add(7, "second")
                    .add(9, "0123456789ABCDEFGHIJ")
                    .build()
                    .str());
    SoundArchive a;
    ASSERT_EQ(a.Open(".\\SOUND", "BRIEF"), 1);
    EXPECT_EQ(a.Count(), 3u);
    // 8 bytes of counts, 3 values, 3 records of 10 bytes.
    EXPECT_EQ(a.DataBase(), 20 + 30);
    EXPECT_EQ(a.GetSize(7), 5);  // the first of two records with id 7
    ASSERT_EQ(a.GetOffset(7, 0), 1);
    EXPECT_EQ(Read_Here(a.File(), 5), "first");
    // The offset counts from the start of the entry: skipping 16 of the 20 bytes leaves "GHIJ".
    ASSERT_EQ(a.GetOffset(9, 16), 1);
    EXPECT_EQ(Read_Here(a.File(), 4), "GHIJ");
    EXPECT_EQ(a.GetSize(8), 0);
    EXPECT_EQ(a.GetOffset(8, 0), 0);
    EXPECT_EQ(a.Open(".\\SOUND", "BRIEF"), 0);  // already open
    EXPECT_EQ(a.Close(), 1);
    EXPECT_EQ(a.GetOffset(7, 0), 0);  // closed
}

TEST(SoundArchiveIndex, IdsPastTheTableAreDropped) {
    TempDir dir(true);
    ByteWriter w;
    // Two records and no unused values. Each record is a 16-bit id, an offset into the data and a
    // size, so 29999 covers bytes 3 and 4 of "abcde". The record for 40000 comes first, which
    // shows that dropping it doesn't stop the next one from loading.
    w.u32(2).u32(0);
    w.u16(40000).u32(0).u32(3);
    w.u16(29999).u32(3).u32(2);
    w.bytes("abcde", 5);
    Put_Archive(dir, "BIG.SPK", w.str());
    SoundArchive a;
    ASSERT_EQ(a.Open(".\\SOUND", "BIG"), 1);
    EXPECT_EQ(a.GetOffset(40000, 0), 0);
    EXPECT_EQ(a.GetSize(40000), 0);
    EXPECT_EQ(a.GetSize(29999), 2);
    ASSERT_EQ(a.GetOffset(29999, 0), 1);
    EXPECT_EQ(Read_Here(a.File(), 2), "de");
}

TEST(SoundArchiveIndex, DamagedArchivesFailClosedAndTheObjectOpensAnother) {
    TempDir dir(true);
    // The index takes 36 bytes: 8 of counts, 2 values of 4 and 2 records of 10. The cuts below all
    // fall inside it; 16 + 14, for example, keeps one whole record and 4 bytes of the second.
    const std::string good = SpkWriter().reserved(2).add(1, "xy").add(2, "z").build().str();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no N", good.substr(0, 6)},
        {"cut in the unused values", good.substr(0, 12)},
        {"cut inside a record", good.substr(0, 16 + 14)},
        {"no records at all", good.substr(0, 16)},
    };
    for (const auto& c : cases) {
        Put_Archive(dir, "BRIEF2.SPK", c.bytes);
        Put_Archive(dir, "BRIEF.SPK", good);
        SoundArchive a;
        EXPECT_EQ(a.Open(".\\SOUND", "BRIEF2"), 0) << c.what;
        EXPECT_FALSE(a.IsOpen()) << c.what;
        EXPECT_EQ(a.GetSize(1), 0) << c.what;
        // The fallback opens on the same object.
        ASSERT_EQ(a.Open(".\\SOUND", "BRIEF"), 1) << c.what;
        EXPECT_EQ(a.GetSize(1), 2) << c.what;
        a.Release();
    }
    SoundArchive missing;
    EXPECT_EQ(missing.Open(".\\SOUND", "NONE"), 0);
}

TEST(SoundArchiveIndex, FailedOpensLeaveNoFileOpen) {
    TempDir dir(true);
    // Announces 5 records but ends 2 bytes into the first. The length is passed because the bytes
    // contain zeros, at which a plain C string would stop.
    Put_Archive(dir, "BAD.SPK", std::string("\x05\x00\x00\x00\x00\x00\x00\x00\x01\x00", 10));
    // Many refused opens in a row would run out of handles if any stayed open.
    SoundArchive a;
    for (int k = 0; k < 5000; ++k) ASSERT_EQ(a.Open(".\\SOUND", "BAD"), 0);
    FileHandle f = Open_File_In_Dir(".\\SOUND", "BAD", "SPK");
    ASSERT_NE(f, -1);
    EXPECT_LT(f, 64);
    Close_File(f);
}
