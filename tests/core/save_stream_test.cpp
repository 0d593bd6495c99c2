// The save/load stream: the header, blocks, strings and the cache, checked
// byte for byte against files written by the .SAV writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/save/save_load_manager.h"
#include "tests/core/standin_world.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/sav_writer.h"

namespace {

// Checks the bytes a SaveLoadManager writes and what it accepts when it reads them back. Expected
// files come from SavWriter, so a mistake in the stream's own writing can't hide behind its
// matching read. A save goes from Open4Save through BeginBlock, transfers and EndBlock to Close,
// and only then is the file compared. A load goes from Open4Load through GotoBlock to the same
// transfer calls, which now fill the caller's buffers.
class SaveStream : public ::testing::Test {
  protected:
    void SetUp() override { standin::Start(); }
    TempDir dir{true};
};

TEST_F(SaveStream, FileWithoutBlocksIsTheHeaderAlone) {
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Save("EMPTY"), 1);
    s.Close();
    EXPECT_EQ(dir.read("EMPTY.SAV"), SavWriter().str());
    // The literal size pins the header, since the comparison above would still pass if stream and
    // writer changed together.
    EXPECT_EQ(dir.read("EMPTY.SAV").size(), 324u);
}

TEST_F(SaveStream, BlocksStringsAndTheirEntries) {
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Save("BLOCKS"), 1);
    ASSERT_EQ(s.BeginBlock(5000), 1);
    ASSERT_EQ(s.EndBlock(), 1);
    ASSERT_EQ(s.BeginBlock(2000), 1);
    char empty[] = "";
    char text[] = "abc";
    u16 word = 0x1234;
    ASSERT_EQ(s.SLString(empty, 1), 1);
    ASSERT_EQ(s.SLString(text, 4), 1);
    ASSERT_EQ(s.SL2(&word), 1);
    ASSERT_EQ(s.EndBlock(), 1);
    // The refused id must leave no trace: the file compared below holds only blocks 5000 and 2000.
    EXPECT_EQ(s.BeginBlock(2500), 0);
    s.Close();

    // The explicit 13 keeps the zero bytes from ending the string early: 4 for the empty text's
    // length, 4 + 3 for "abc" without its terminator, and 2 for the word, low byte first.
    std::string strings = std::string("\0\0\0\0\3\0\0\0abc\x34\x12", 13);
    EXPECT_EQ(dir.read("BLOCKS.SAV"), SavWriter().block(5000, "").block(2000, strings).str());
    // A block with no content still has length 4, because its id word counts.
    EXPECT_EQ(Sav_Read_Entry(dir.read("BLOCKS.SAV"), 5000).length, 4u);

    ASSERT_EQ(s.Open4Load("BLOCKS"), 1);
    EXPECT_EQ(s.GotoBlock(3000), 0);  // never written: nothing is read
    EXPECT_EQ(s.Tell(), 324);
    ASSERT_EQ(s.GotoBlock(2000), 1);
    // Filled beforehand, so that reading the empty text has to store a terminator to pass.
    char back[4] = "xyz";
    ASSERT_EQ(s.SLString(back, sizeof back), 1);
    EXPECT_STREQ(back, "");
    EXPECT_EQ(s.Tell(), 336);  // past the id word, the empty text took its 4 length bytes
    ASSERT_EQ(s.SLString(back, sizeof back), 1);
    EXPECT_STREQ(back, "abc");
}

TEST_F(SaveStream, TextLongerThanTheBufferIsAReadFailure) {
    ByteWriter huge;
    // This length is negative when taken as signed, so a signed size check alone would let it
    // through.
    huge.u32(0x80000000u).bytes("abcd", 4);
    // Four characters fill the buffer and leave no room for the terminator.
    std::string tooLong = std::string("\4\0\0\0abcd", 8);
    for (const std::string& content : {huge.str(), tooLong}) {
        ASSERT_TRUE(SavWriter().block(1000, content).save(dir.file("LONG.SAV")));
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Load("LONG"), 1);
        ASSERT_EQ(s.GotoBlock(1000), 1);
        char buffer[4] = "xyz";
        EXPECT_EQ(s.LoadString(buffer, sizeof buffer), 0);
        EXPECT_EQ(s.Error(), SL_ERROR_READ);
        EXPECT_STREQ(buffer, "xyz");
    }
}

TEST_F(SaveStream, FilesThatAreNotSavedGames) {
    struct Case {
        const char* name;
        std::string bytes;
        i32 result;
    };
    // Sound files end at 324 plus their blocks, so an entry of 9 bytes at 324 overruns a file of
    // 328. In the wrapping case 0xFFFFFFF0 + 32 comes to 16 in 32 bits, which a check of the end
    // alone would accept.
    const Case cases[] = {
        {"second word 596", SavWriter().words(595, 596).str(), -1},
        {"first word 594", SavWriter().words(594, 595).str(), -1},
        {"a header cut short", SavWriter().str().substr(0, 100), -1},
        {"an empty file", "", -1},
        {"a block past the end", SavWriter().block(1000, "").entry(1000, 324, 9).str(), -1},
        {"a block inside the header", SavWriter().entry(4000, 8, 4).str(), -1},
        {"an offset that wraps", SavWriter().block(1000, "").entry(1000, 0xFFFFFFF0u, 32).str(),
         -1},
        {"a title of any text", SavWriter().title("OTHER").block(1000, "x").str(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("CASE.SAV", c.bytes);
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load("CASE"), c.result);
        EXPECT_EQ(s.Mode(), c.result == 1 ? SL_MODE_LOAD : SL_MODE_CLOSED);
    }
    SaveLoadManager s;
    // A missing file gives 0, unlike the -1 of a file that opens but is malformed.
    EXPECT_EQ(s.Open4Load("MISSING"), 0);
    EXPECT_EQ(s.Error(), SL_ERROR_OPEN);
    EXPECT_EQ(s.SL4(&s), 0);  // a closed stream refuses every transfer
    EXPECT_EQ(s.Error(), SL_ERROR_MODE);
}

// The same writes through a small cache give the same bytes, and read back.
TEST_F(SaveStream, CacheGivesTheSameBytes) {
    // A failed ASSERT leaves only this lambda, so the test itself carries on to the comparisons.
    auto write = [](SaveLoadManager& s, const char* name) {
        ASSERT_EQ(s.Open4Save(name), 1);
        for (i32 id : {5000, 6000, 1000}) {
            ASSERT_EQ(s.BeginBlock(id), 1);
            for (u32 v = 0; v < 40; ++v) {
                u32 word = v * static_cast<u32>(id);
                ASSERT_EQ(s.SL4(&word), 1);
            }
            char big[40];
            std::memset(big, id / 1000, sizeof big);
            ASSERT_EQ(s.SLBytes(big, sizeof big), 1);
            ASSERT_EQ(s.EndBlock(), 1);
        }
        s.Close();
    };
    SaveLoadManager plain;
    write(plain, "PLAIN");
    SaveLoadManager cached(16);
    write(cached, "CACHED");
    EXPECT_EQ(dir.read("PLAIN.SAV"), dir.read("CACHED.SAV"));

    SaveLoadManager reader(16);
    ASSERT_EQ(reader.Open4Load("CACHED"), 1);
    // Block 5000 lies first in the file and is skipped, so GotoBlock has to move the position
    // rather than read on.
    for (i32 id : {6000, 1000}) {
        ASSERT_EQ(reader.GotoBlock(id), 1);
        for (u32 v = 0; v < 40; ++v) {
            u32 word = 0;
            ASSERT_EQ(reader.SL4(&word), 1);
            EXPECT_EQ(word, v * static_cast<u32>(id));
        }
        char big[40];
        ASSERT_EQ(reader.SLBytes(big, sizeof big), 1);
        EXPECT_EQ(big[39], id / 1000);
    }
    // Block 1000 was written last, so its end is also the end of the file and not one more byte
    // can be read.
    u8 past;
    EXPECT_EQ(reader.SL1(&past), 0);
}

}  // namespace
