/*
 * Checks the file layer from names to bytes. A name is first normalized to upper case with an
 * extension, then opened, created or looked for, and failures are read back through LibError. The
 * tests on real files work in a TempDir and use relative names, so they depend on it being the
 * current folder while they run.
 */
#include "engine/files/file_layer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/lib_error.h"
#include "tests/support/temp_dir.h"

namespace {
std::string Normalized(const char* name, const char* ext) {
    const char* n = Normalize_File_Name(name, ext);
    return n ? n : "<null>";
}
}  // namespace

TEST(FileLayer, NormalizeNames) {
    // ext counts only when the name has no extension of its own. Three characters of it are used,
    // and a dot in front is one of them, so .bmp ends as .BM.
    struct Case {
        const char* name;
        const char* ext;
        const char* want;
    } cases[] = {
        {"maps\\level1", "map", "MAPS\\LEVEL1.MAP"},
        {"data.old\\cursor", "pak",
         "DATA.OLD\\CURSOR.PAK"},  // the dot before the backslash does not count
        {"Cursor.Pak", "pak", "CURSOR.PAK"},
        {"readme", nullptr, "README"},
        {"readme", "", "README"},
        {"x", "wave", "X.WAV"},
        {"x", ".bmp", "X.BM"},
        {"\xE4x", "txt", "\xE4X.TXT"},  // only a..z change case
    };
    for (const Case& c : cases) EXPECT_EQ(Normalized(c.name, c.ext), c.want) << c.name;
}

TEST(FileLayer, NormalizeRefusesNamesPastTheBuffer) {
    // 251 characters, a dot and three letters make 255, the longest name accepted; 252 would make
    // 256.
    std::string n251(251, 'a');
    std::string n252(252, 'a');
    EXPECT_EQ(Normalize_File_Name(n252.c_str(), "txt"), nullptr);
    ASSERT_NE(Normalize_File_Name(n251.c_str(), "txt"), nullptr);
    EXPECT_EQ(std::string(Normalize_File_Name(n251.c_str(), "txt")).size(), 255u);

    u16 before = LibError = 1;
    EXPECT_EQ(Open_File(n252.c_str(), "txt"), -1);
    EXPECT_EQ(File_Exist(n252.c_str(), "txt"), 0);
    EXPECT_EQ(Create_File(n252.c_str(), "txt"), -1);
    EXPECT_EQ(LibError, before);  // too long is no error number
}

TEST(FileLayer, StripExtension) {
    struct Case {
        const char* in;
        const char* want;
        // Offset where the search from the end stopped: the dot that was cut, the backslash, or
        // the start of the name.
        std::ptrdiff_t stop;
    } cases[] = {
        {"DATA.OLD\\README", "DATA.OLD\\README", 8},
        {"A.B.C", "A.B", 3},
        {"NAME", "NAME", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s", c.in);
        char* stop = Strip_Extension(buf);
        EXPECT_STREQ(buf, c.want) << c.in;
        EXPECT_EQ(stop - buf, c.stop) << c.in;
    }
}

TEST(FileLayer, DiskFilesByGameNames) {
    TempDir dir(true);
    // The file on disk is lower case with a slash, yet the game's upper-case name with a backslash
    // has to find it.
    dir.write("maps/level1.map", std::string("\x01\x02\x03\x04\x05\x06\x07", 7));

    EXPECT_EQ(File_Exist("maps\\level1", "map"), 1);
    FileHandle h = Open_File("MAPS\\LEVEL1.MAP", nullptr);
    ASSERT_GE(h, 0);
    ASSERT_LT(h, PACK_HANDLE_BASE);
    EXPECT_EQ(File_Length(h), 7);
    // Reads of 1, 2 and 4 bytes use up all 7, so the next Read_Byte meets the end of the file.
    u8 b;
    u16 w;
    u32 d;
    EXPECT_EQ(Read_Byte(h, &b), 1);
    EXPECT_EQ(Read_Word(h, &w), 1);
    EXPECT_EQ(Read_Dword(h, &d), 1);
    EXPECT_EQ(b, 0x01);
    EXPECT_EQ(w, 0x0302);  // little-endian, in file order
    EXPECT_EQ(d, 0x07060504u);
    EXPECT_EQ(Tell_File(h), 7);

    LibError = 0;
    EXPECT_EQ(Read_Byte(h, &b), 0);
    EXPECT_EQ(LibError, LIBERR_SHORT_READ);
    // Two bytes before the end of 7 is 5, so a request for 8 gets 2 and the next one 0.
    EXPECT_EQ(Seek_File(h, -2, 2), 5);
    char buf[8];
    EXPECT_EQ(Read_File_Any(h, buf, 8), 2);
    EXPECT_EQ(Read_File_Any(h, buf, 8), 0);
    EXPECT_EQ(Close_File(h), 0);

    LibError = 0;
    EXPECT_EQ(Open_File("maps\\level2", "map"), -1);
    EXPECT_EQ(LibError, LIBERR_OPEN_FAILED);
    LibError = 0;
    EXPECT_EQ(File_Exist("nothing", nullptr), 0);
    EXPECT_EQ(LibError, LIBERR_OPEN_FAILED);
}

TEST(FileLayer, CreateAndWrite) {
    TempDir dir(true);
    FileHandle h = Create_File("out", "txt");
    ASSERT_GE(h, 0);
    // Stored lowest byte first, this gives 41 42 43 44, the letters ABCD.
    u32 v = 0x44434241;
    EXPECT_EQ(Write_Dword(h, &v), 1);
    EXPECT_EQ(Log_Write(h, "log\n"), 1);
    EXPECT_EQ(Write_File(h, "xy", 2), 1);
    Close_File(h);
    EXPECT_EQ(dir.read("OUT.TXT"), "ABCDlog\nxy");

    h = Create_File("OUT.TXT", nullptr);  // an existing file is emptied
    ASSERT_GE(h, 0);
    Close_File(h);
    EXPECT_EQ(dir.read("OUT.TXT"), "");

    LibError = 0;
    EXPECT_EQ(Create_File("missing\\dir\\x", "txt"), -1);
    EXPECT_EQ(LibError, LIBERR_CREATE_FAILED);
    LibError = 0;
    EXPECT_EQ(Write_File(-1, "x", 1), 0);
    EXPECT_EQ(LibError, LIBERR_SHORT_WRITE);
}

TEST(FileLayer, OpenInDirectoryTriesTheCurrentFolderFirst) {
    TempDir dir(true);
    // The contents differ in length, 3 against 5 bytes, so File_Length tells which of the two
    // files was opened.
    dir.write("SOUND/X.WAV", "dir");
    FileHandle h = Open_File_In_Dir("SOUND", "x", "wav");
    ASSERT_GE(h, 0);
    EXPECT_EQ(File_Length(h), 3);
    Close_File(h);

    dir.write("X.WAV", "here!");
    h = Open_File_In_Dir("SOUND", "x", "wav");
    ASSERT_GE(h, 0);
    EXPECT_EQ(File_Length(h), 5);
    Close_File(h);

    EXPECT_EQ(Open_File_In_Dir("SOUND", "y", "wav"), -1);
    h = Open_File_In_Dir(nullptr, "x", "wav");
    ASSERT_GE(h, 0);
    Close_File(h);
}
