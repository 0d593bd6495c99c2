// The whole-file checksum and the local name of a host's map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "netgame/mapxfer/file_checksum.h"
#include "netgame/mapxfer/map_local_name.h"
#include "tests/netgame/map_folder_fixture.h"

namespace {

using map_test::Map_Bytes;
using map_test::MapFolderTest;

// The sum as the rule states it, written out plainly.
u32 Reference_Sum(const std::string& bytes) {
    u32 sum = FILE_CHECKSUM_START;
    const std::size_t whole = bytes.size() / FILE_CHECKSUM_BLOCK * FILE_CHECKSUM_BLOCK;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const u32 place = static_cast<u32>(i % FILE_CHECKSUM_BLOCK);
        const u32 shift = i < whole ? place % 22 : place % 23;
        sum += static_cast<u32>(static_cast<u8>(bytes[i])) << shift;
    }
    return sum;
}

}  // namespace

TEST_F(MapFolderTest, FileChecksumShiftsByPlaceWithinEachBlock) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"three bytes", std::string("\x01\x02\x03", 3)},
        {"one whole block", Map_Bytes(2408)},
        {"a block and one byte", Map_Bytes(2409)},
        {"three blocks and some", Map_Bytes(3 * 2408 + 700)},
    };
    for (const auto& c : cases) {
        dir->write("Map/F.MAP", c.bytes);
        EXPECT_EQ(FileChecksum(".\\Map\\F.MAP"), Reference_Sum(c.bytes)) << c.what;
    }
    dir->write("Map/F.MAP", std::string("\x01\x02\x03", 3));
    EXPECT_EQ(FileChecksum(".\\Map\\F.MAP"), FILE_CHECKSUM_START + 1 + (2 << 1) + (3 << 2));

    // The byte after a whole block is added unshifted; the 23rd of the
    // last block is too, where a whole block's would be shifted by 22 - 22.
    std::string block(2409, '\0');
    block[2408] = '\x05';
    dir->write("Map/F.MAP", block);
    EXPECT_EQ(FileChecksum(".\\Map\\F.MAP"), FILE_CHECKSUM_START + 5);
    std::string tail(24, '\0');
    tail[22] = '\x01';
    dir->write("Map/F.MAP", tail);
    EXPECT_EQ(FileChecksum(".\\Map\\F.MAP"), FILE_CHECKSUM_START + (1u << 22));
}

TEST_F(MapFolderTest, FileChecksumOfNothingIsZero) {
    dir->write("Map/EMPTY.MAP", "");
    EXPECT_EQ(FileChecksum(".\\Map\\EMPTY.MAP"), 0u);
    EXPECT_EQ(FileChecksum(".\\Map\\NONE.MAP"), 0u);
    EXPECT_EQ(FileChecksum(""), 0u);
    EXPECT_EQ(FileChecksum(nullptr), 0u);
}

// Only the name's last part, and only a map file name, names a local file;
// the installation's file only when it is the host's map.
TEST_F(MapFolderTest, HostMapNamesBecomeABaseNameInAMapFolderOrAreRefused) {
    const std::string installed = Map_Bytes(500, 7);
    dir->write("Map/MINE.MAP", installed);
    dir->write("Map/OTHER.MAP", Map_Bytes(500, 8));
    const u32 mine = FileChecksum(".\\Map\\MINE.MAP");
    const std::string data = dir->file("data/torv/Map/");
    const struct {
        const char* host;
        u32 checksum;
        const char* local;  // null: refused
    } cases[] = {
        {"..\\..\\X.MAP", 1, "X.MAP"},
        {"C:\\X.MAP", 1, "X.MAP"},
        {"C:X.MAP", 1, "X.MAP"},
        {"/etc/x", 1, nullptr},
        {"A\\B\\C\\D.MAP", 1, "D.MAP"},
        {"X.DLL", 1, nullptr},
        {"..\\..\\", 1, nullptr},
        {".MAP", 1, nullptr},
        {"", 1, nullptr},
        {"MAP\\..", 1, nullptr},
        {"D:\\GAME\\MAP\\MINE.MAP", mine, ".\\Map\\MINE.MAP"},
        // The installation's file of that name is another map.
        {".\\Map\\OTHER.MAP", mine, "OTHER.MAP"},
        {".\\Map\\MINE.MAP", 0, "MINE.MAP"},
    };
    for (const auto& c : cases) {
        char out[257] = "unchanged";
        const bool taken = MapXfer_Local_Map_Name(c.host, c.checksum, out, sizeof out);
        if (!c.local) {
            EXPECT_FALSE(taken) << c.host;
            EXPECT_STREQ(out, "") << c.host;
            continue;
        }
        ASSERT_TRUE(taken) << c.host;
        const std::string want = c.local[0] == '.' ? c.local : data + c.local;
        EXPECT_EQ(out, want) << c.host;
    }
    char small[8];
    EXPECT_FALSE(MapXfer_Local_Map_Name("X.MAP", 1, small, sizeof small));
}
