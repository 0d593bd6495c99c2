/*
 * Checks where the settings and data folders lie, how folders and files are written, and how
 * saved-game names are redirected. The tests steer the code through environment variables, which
 * ScopedVariable restores, and through Keep_Saves_In_User_Data, a switch that outlasts the call
 * and must be turned off again.
 */
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/lowio.h"
#include "tests/support/temp_dir.h"

namespace {

// Sets or clears a variable for the test's life and puts it back after.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name(name) {
        // had tells a variable set to an empty text from one not set, so the destructor can
        // restore either.
        if (const char* old = std::getenv(name)) saved = old, had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

  private:
    // Kept as a pointer, so the name must outlive the object; the callers pass literals.
    const char* name;
    std::string saved;
    bool had = false;
};

}  // namespace

TEST(UserFolders, FollowXdgWhenAbsoluteElseHome) {
    struct Case {
        const char* config;
        const char* data;
        std::string configFolder, dataFolder;
    };
    // A relative or empty value counts as not set, and the path under HOME is used.
    const Case cases[] = {
        {"/cfg", "/dat", "/cfg/torv", "/dat/torv"},
        {nullptr, nullptr, "/home/p/.config/torv", "/home/p/.local/share/torv"},
        {"relative", "", "/home/p/.config/torv", "/home/p/.local/share/torv"},
    };
    ScopedVariable home("HOME", "/home/p");
    for (const Case& c : cases) {
        ScopedVariable config("XDG_CONFIG_HOME", c.config);
        ScopedVariable data("XDG_DATA_HOME", c.data);
        EXPECT_EQ(User_Config_Folder(), c.configFolder);
        EXPECT_EQ(User_Data_Folder(), c.dataFolder);
    }
}

TEST(UserFolders, FoldersAreMadeWithTheirParentsAndFilesReplacedWhole) {
    TempDir dir;
    const std::string deep = dir.file("a/b/c");
    ASSERT_TRUE(Make_Folders(deep));
    EXPECT_TRUE(Make_Folders(deep));  // already there
    dir.write("file", "x");
    EXPECT_FALSE(Make_Folders(dir.file("file")));
    EXPECT_FALSE(Make_Folders(dir.file("file/under")));

    ASSERT_TRUE(Replace_File(deep + "/f", "old", 3));
    ASSERT_TRUE(Replace_File(deep + "/f", "newer", 5));
    EXPECT_EQ(dir.read("a/b/c/f"), "newer");
    EXPECT_FALSE(dir.exists("a/b/c/f.new"));
    // Replace_File does not make the missing folder; Make_Folders has to come first.
    EXPECT_FALSE(Replace_File(dir.file("missing/f"), "x", 1));
}

TEST(UserFolders, SavedGamesResolveIntoTheDataFolderOnceAskedFor) {
    TempDir dir(true);
    ScopedVariable data("XDG_DATA_HOME", dir.file("data").c_str());
    Keep_Saves_In_User_Data(true);
    const std::string root = dir.file("data") + "/torv";
    EXPECT_TRUE(std::filesystem::is_directory(root));
    // In these cases a name moves to root when its first part is SAVE, in either case, or when it
    // is a QUICK.SAV name at the top. SAVED is no match for SAVE, and QUICK.SAV under MAP stays
    // relative.
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {".\\SAVE\\GAME ONE.SAV", root + "/SAVE/GAME ONE.SAV"},
        {"save", root + "/save"},
        {"QUICK.SAV", root + "/QUICK.SAV"},
        {"QUICK.SAV_", root + "/QUICK.SAV_"},
        {"MAP\\QUICK.SAV", "MAP/QUICK.SAV"},
        {"SAVED\\A.SAV", "SAVED/A.SAV"},
        {".\\Map\\A.MAP", "Map/A.MAP"},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform_Resolve_Path(c.name), c.path) << c.name;
    Keep_Saves_In_User_Data(false);
    EXPECT_EQ(Platform_Resolve_Path(".\\SAVE\\A.SAV"), "SAVE/A.SAV");
}
