/*
 * Opens files by game-style names, with either slash and in differing letter case, then writes,
 * seeks and reads through the descriptors that come back.
 */
#include "platform/lowio.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

TEST(PlatformLowIo, BackslashNamesResolveWithoutRegardToCase) {
    TempDir dir(true);
    dir.write("maps/level1.map", "abc");
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"MAPS\\LEVEL1.MAP", true},  {"maps\\level1.map", true},
        {"Maps/Level1.Map", true},   {".\\MAPS\\LEVEL1.MAP", true},
        {"MAPS\\LEVEL2.MAP", false}, {"MAPS", false},  // a folder is no file
    };
    for (const Case& c : cases) {
        int fd = Low_Open(c.name, LOW_RDONLY);
        EXPECT_EQ(fd >= 0, c.found) << c.name;
        if (fd >= 0) {
            EXPECT_EQ(Low_Length(fd), 3);
            Low_Close(fd);
        }
    }
}

TEST(PlatformLowIo, CreateWriteSeekRead) {
    TempDir dir(true);
    dir.write("SUB/keep.txt", "");
    // The folder part matches the existing SUB, while NEW.TXT matches nothing and so keeps the
    // case it is given.
    int fd = Low_Open("sub\\NEW.TXT", LOW_WRONLY | LOW_CREAT | LOW_TRUNC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Low_Write(fd, "hello", 5), 5);
    Low_Close(fd);
    EXPECT_EQ(dir.read("SUB/NEW.TXT"), "hello");  // created inside the existing folder

    fd = Low_Open("SUB\\new.txt", LOW_RDONLY);
    ASSERT_GE(fd, 0);
    char buf[8] = {};
    EXPECT_EQ(Low_Seek(fd, 1, LOW_SEEK_SET), 1);
    // Four of the five bytes lie after offset 1, so asking for 8 yields 4, and the zeroed buf ends
    // the string.
    EXPECT_EQ(Low_Read(fd, buf, 8), 4);
    EXPECT_STREQ(buf, "ello");
    EXPECT_EQ(Low_Tell(fd), 5);
    EXPECT_EQ(Low_Read(fd, buf, 8), 0);
    EXPECT_EQ(Low_Close(fd), 0);
}
