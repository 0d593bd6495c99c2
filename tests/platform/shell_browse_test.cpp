// The built-in folder browser: it opens at the folder the caller selects,
// lists that folder's sub-folders under "..", goes into one on a click and
// up on "..", and answers with the edit's folder as an item list.
#include "platform/shell_browse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/dialog.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int BROWSE_EDIT = 100;
constexpr int BROWSE_LIST = 101;
constexpr int BROWSE_OK = 1;

int Select_Browse_Start(HWND browser, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) SendMessageA(browser, BFFM_SETSELECTIONA, 1, data);
    return 0;
}

TEST(ShellBrowse, ListsGoesInAndUpAndAnswers) {
    TempDir temp;
    for (const char* folder : {"b", "A", ".hidden", "b/inner"})
        std::filesystem::create_directories(temp.file(folder));
    std::ofstream(temp.file("a-file")) << "x";

    int step = 0;
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> edits;
    std::string caption;
    Platform_Set_Dialog_Driver([&](HWND dialog) {
        lists.push_back(Platform_Dialog_List(dialog, BROWSE_LIST));
        edits.push_back(Platform_Dialog_Item_Text(dialog, BROWSE_EDIT));
        switch (step++) {
            case 0: {
                caption = Platform_Dialog_Caption(dialog);
                // A click on the third row, "b": rows are one font height
                // tall from two pixels inside the list's top at 25 units.
                ScreenPicture picture;
                ASSERT_TRUE(Platform_Dialog_Picture(dialog, &picture));
                const int baseY = picture.height * 8 / 148;
                const int baseX = picture.width * 4 / 240;
                const int y = 25 * baseY / 8 + 2 + 2 * baseY + baseY / 2;
                const int x = 20 * baseX / 4;
                PostMessageA(dialog, WM_LBUTTONDOWN, 0,
                             MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
                PostMessageA(dialog, WM_LBUTTONUP, 0,
                             MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
                break;
            }
            case 1:
                Platform_Dialog_Select(dialog, BROWSE_LIST, 0);  // ".."
                break;
            case 2:
                Platform_Dialog_Press(dialog, BROWSE_OK);
                break;
            default:
                break;
        }
    });
    char name[BROWSE_DISPLAY_NAME_SIZE] = {};
    const std::string start = temp.path() + "/";
    BROWSEINFOA info{nullptr,
                     nullptr,
                     name,
                     "CopyPat",
                     BIF_RETURNONLYFSDIRS,
                     Select_Browse_Start,
                     reinterpret_cast<LPARAM>(start.c_str()),
                     0};
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    Platform_Set_Dialog_Driver(nullptr);

    EXPECT_EQ(caption, "CopyPat");
    ASSERT_GE(lists.size(), 3u);
    EXPECT_EQ(lists[0], (std::vector<std::string>{"..", "A", "b"}));
    EXPECT_EQ(edits[0], start);
    EXPECT_EQ(lists[1], (std::vector<std::string>{"..", "inner"}));
    EXPECT_EQ(edits[1], temp.file("b"));
    EXPECT_EQ(edits[2], temp.path());
    ASSERT_NE(item, nullptr);
    char path[4096];
    ASSERT_TRUE(SHGetPathFromIDListA(item, path, sizeof path));
    EXPECT_EQ(std::string(path), temp.path());
    EXPECT_EQ(std::string(name), std::filesystem::path(temp.path()).filename().string());
    // Too small a buffer gets nothing rather than a cut path.
    char small[4];
    EXPECT_FALSE(SHGetPathFromIDListA(item, small, sizeof small));
    EXPECT_STREQ(small, "");
    IMalloc* allocator = nullptr;
    ASSERT_EQ(SHGetMalloc(&allocator), 0);
    allocator->Free(item);
    allocator->Release();
    EXPECT_EQ(Platform_Item_Lists_Alive(), 0);
}
}  // namespace
