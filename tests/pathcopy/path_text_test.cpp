// Cutting the last part of a path, and reading the registry's text values
// into a buffer of a given size.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pathcopy/pathcopy.h"
#include "platform/registry.h"
#include "tests/pathcopy/pathcopy_run.h"

namespace {

TEST(PathCopyText, CutLastPathPart) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\a\\b", "C:\\a"},
        {"C:b", "C:"},
        {"C:", "C:"},
        {"C:\\", "C:"},
        {"abc", "abc"},
        {"", ""},
        {"/usr/games/torv", "/usr/games"},
        {"/usr/games/", "/usr/games"},
        {"/torv", ""},
        {"a\\b/c", "a\\b"},
        {"dir/x:y", "dir/x:"},
    };
    for (const auto& c : cases) {
        std::vector<char> text(c.in, c.in + std::strlen(c.in) + 1);
        CutLastPathPart(text.data());
        EXPECT_STREQ(text.data(), c.out) << c.in;
    }
}

TEST(PathCopyText, ReadRegStringFitsTheBuffer) {
    TempDir temp;
    pathcopy_test::Use_Registry_File(temp.file("registry"));
    char buffer[8];
    EXPECT_EQ(ReadRegString(INSTALL_KEY_PATH, "Execute", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");

    pathcopy_test::Set_Install_Value("Execute", "/a/b/c");  // 7 bytes with the terminator
    EXPECT_EQ(ReadRegString(INSTALL_KEY_PATH, "execute", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "/a/b/c");
    EXPECT_EQ(ReadRegString(INSTALL_KEY_PATH, "EXECUTE", buffer, 7), 1);
    EXPECT_STREQ(buffer, "/a/b/c");
    // Too long for the buffer: refused, not cut short.
    EXPECT_EQ(ReadRegString(INSTALL_KEY_PATH, "EXECUTE", buffer, 6), 0);
    EXPECT_STREQ(buffer, "");

    // A text stored without its terminator still ends within the buffer.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY_PATH, 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Bare", 0, REG_SZ, reinterpret_cast<const u8*>("xyz"), 3);
    RegCloseKey(key);
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(ReadRegString(INSTALL_KEY_PATH, "bare", buffer, 4), 1);
    EXPECT_STREQ(buffer, "xyz");
}
}  // namespace
