// The target folder dialog: what it proposes from the installed game's
// registry value, OK with nothing in it, CANCEL, and BROWSE.
#include <gtest/gtest.h>

#include <filesystem>

#include "pathcopy/pathcopy.h"
#include "platform/registry.h"
#include "platform/shell_browse.h"
#include "tests/pathcopy/pathcopy_run.h"

namespace {
using namespace pathcopy_test;

struct Proposal {
    const char* name;
    std::function<void()> setup;  // runs with the registry file fresh, in a fresh folder
    std::string proposed;
};

// 303 characters long, and 308 with "/torv" added. The folder is not created, so the proposal has
// to come from the text alone. It must stay defined above Proposals, which copies it during
// start-up.
const std::string Long_Folder = "/" + std::string(300, 'd') + "/e";

// Stores a four-byte number where the program looks for text, so that the value exists but has the
// wrong type.
void Set_Dword(const char* name) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY_PATH, 0, nullptr, REG_OPTION_NON_VOLATILE,
                    KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const u32 one = 1;
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const u8*>(&one), sizeof one);
    RegCloseKey(key);
}

// Where a text value is set, the expected proposal is its folder: "/x/y/torv" gives "/x/y". The
// last two rows leave the registry empty, so what lies on disk decides, and an existing plain file
// must not be proposed.
const Proposal Proposals[] = {
    {"GameFolderFromTheValueTorvWrites", [] { Set_Install_Value("Execute", "/x/y/torv"); }, "/x/y"},
    {"ValueNameInCapitals", [] { Set_Install_Value("EXECUTE", "/games/k2/torv"); }, "/games/k2"},
    {"LongerThanTheOldBuffers", [] { Set_Install_Value("Execute", Long_Folder + "/torv"); },
     Long_Folder},
    {"NoValue", [] {}, ""},
    {"ValueNotText", [] { Set_Dword("Execute"); }, ""},
    {"FallbackFolderAsWritten", [] { std::filesystem::create_directory(FALLBACK_DEMO_FOLDER); },
     FALLBACK_DEMO_FOLDER},
    {"FallbackThatIsAFile", [] { Make_File(FALLBACK_FOLDER, "not a folder"); }, ""},
};

// GoogleTest picks this up to show a row by its name in failure messages.
void PrintTo(const Proposal& p, std::ostream* out) {
    *out << p.name;
}

class TargetProposal : public testing::TestWithParam<Proposal> {};

TEST_P(TargetProposal, FillsTheEdit) {
    TempDir temp(true);
    Use_Registry_File(temp.file("registry"));
    // Must follow Use_Registry_File, which deletes the file that this may write to.
    GetParam().setup();
    const std::string source = temp.file("source");
    std::filesystem::create_directories(source);
    Make_File(source + "/file", "data");
    Script script;
    // The driver reads the proposal before it types the script's empty target, so ending with
    // CANCEL doesn't disturb what is checked.
    script.cancelTarget = true;
    const RunResult run = Run_PathCopy(source + "/" + PROGRAM_NAME, script);
    EXPECT_EQ(run.proposed, GetParam().proposed);
    EXPECT_TRUE(run.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(PathCopy, TargetProposal, testing::ValuesIn(Proposals),
                         [](const auto& info) { return std::string(info.param.name); });

// OK with an empty edit and CANCEL with a target both end the program
// without copying and without a result box.
TEST(PathCopyTargetDialog, EmptyOkAndCancelCopyNothing) {
    const CopyFolders folders;
    const std::string& source = folders.source;
    const std::string& target = folders.target;
    Make_File(source + "/file", "data");

    Script emptyOk;
    // The registry is fresh, so the kept proposal is expected to be empty, and OK is pressed on an
    // empty edit.
    emptyOk.keepProposed = true;
    RunResult run = Run_PathCopy(source + "/" + PROGRAM_NAME, emptyOk);
    EXPECT_EQ(run.proposed, "");
    EXPECT_TRUE(run.boxes.empty());

    Script cancel;
    // A real, existing target is typed here, so the target staying empty shows that CANCEL
    // discards the typed text.
    cancel.target = target;
    cancel.cancelTarget = true;
    run = Run_PathCopy(source + "/" + PROGRAM_NAME, cancel);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_TRUE(Read_Tree(target).empty());
}

// BROWSE: the browser starts at the edit's folder; a folder chosen there
// replaces the edit's text; a cancel, or a choice that is no folder, keeps
// it; the item list is freed either way.
TEST(PathCopyTargetDialog, BrowseStartsAtTheEditAndReplacesIt) {
    TempDir temp;
    Use_Registry_File(temp.file("registry"));
    const std::string chosen = temp.file("chosen");
    std::filesystem::create_directories(chosen);
    struct Answer {
        std::string give;
        std::string editAfter;
    };
    // In order: an existing folder, the empty string that stands for a cancelled browse, and a
    // path that was never created. The last two must leave the edit as it was.
    const Answer answers[] = {
        {chosen, chosen}, {"", "/start/folder"}, {temp.file("no-such-folder"), "/start/folder"}};
    for (const Answer& answer : answers) {
        std::vector<std::string> starts;
        std::vector<std::string> titles;
        // Takes the place of the folder browser: it notes what it was called with and gives back
        // this round's answer.
        Platform_Set_Folder_Chooser([&](const std::string& start, const std::string& title) {
            starts.push_back(start);
            titles.push_back(title);
            return answer.give;
        });
        // Each call of the driver is one step. The first types a start folder and presses BROWSE,
        // the second reads the edit after the browser has answered and closes the dialog, and
        // later calls do nothing.
        int step = 0;
        std::string after;
        Platform_Set_Dialog_Driver([&](HWND dialog) {
            if (step == 0) {
                SetDlgItemTextA(dialog, IDC_TARGET_EDIT, "/start/folder");
                Platform_Dialog_Press(dialog, IDC_BROWSE);
            } else if (step == 1) {
                after = Platform_Dialog_Item_Text(dialog, IDC_TARGET_EDIT);
                Platform_Dialog_Press(dialog, IDC_CANCEL);
            }
            ++step;
        });
        // Opens the dialog on its own, without PathCopy_Main. The call returns once the dialog has
        // ended, so both hooks must be set before it.
        DialogBoxIndirectParamA(nullptr, &TargetPath_Template(), nullptr, TargetPath_DialogProc, 0);
        // Both hooks refer to locals of this round and must be removed before the next one.
        Platform_Set_Dialog_Driver(nullptr);
        Platform_Set_Folder_Chooser(nullptr);
        // Comparing whole lists also checks that the browser was opened exactly once.
        EXPECT_EQ(starts, std::vector<std::string>{"/start/folder"});
        EXPECT_EQ(titles, std::vector<std::string>{"CopyPat"});
        EXPECT_EQ(after, answer.editAfter) << answer.give;
        // The edit held a folder when CANCEL was pressed, yet none of it may reach the global that
        // names the target.
        EXPECT_EQ(g_targetFolder, "");
        EXPECT_EQ(Platform_Item_Lists_Alive(), 0);
    }
}
}  // namespace
