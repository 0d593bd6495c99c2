// Loading the library by its Windows name, detecting boards and choosing
// the renderer with and without a usable Glide library.
#include <cstring>
#include <vector>

#include "engine/textures/texture_memory.h"
#include "glide_fixture.h"
#include "platform/library.h"
#include "render3d/soft/soft3d_driver.h"

namespace {

TEST(LibraryNames, WindowsNamesMapToSharedObjectsAndPlainSymbols) {
    // Each given name goes through both functions, so a file name must also pass unchanged as an
    // entry name, and a symbol unchanged as a file name.
    struct Case {
        const char* given;
        const char* file;
        const char* entry;
    };
    // The suffix is matched in either case and the "lib" prefix goes in after the last slash, with
    // the rest of the name keeping its case. A bare ".dll" has no name before the suffix and stays
    // as it is.
    const Case cases[] = {
        {"glide2x.dll", "libglide2x.so", "glide2x.dll"},
        {"GLIDE2X.DLL", "libGLIDE2X.so", "GLIDE2X.DLL"},
        {"libm.so.6", "libm.so.6", "libm.so.6"},
        {"/opt/3dfx/glide2x.dll", "/opt/3dfx/libglide2x.so", "/opt/3dfx/glide2x.dll"},
        {"x.dll", "libx.so", "x.dll"},
        {".dll", ".dll", ".dll"},
        {"_grGlideInit@0", "_grGlideInit@0", "grGlideInit"},
        {"_grSstWinOpen@28", "_grSstWinOpen@28", "grSstWinOpen"},
        {"grDrawTriangle", "grDrawTriangle", "grDrawTriangle"},
        // Only an underscore and a byte count together are a decoration.
        {"_name@x1", "_name@x1", "_name@x1"},
        {"name@4", "name@4", "name@4"},
        {"_name@", "_name@", "_name@"},
    };
    for (const Case& c : cases) {
        char out[64];
        Library_File_Name(c.given, out, sizeof out);
        EXPECT_STREQ(out, c.file) << c.given;
        Plain_Entry_Name(c.given, out, sizeof out);
        EXPECT_STREQ(out, c.entry) << c.given;
    }
}

TEST_F(GlideTest, LoaderFindsTheLibraryByItsWindowsNameAndEntriesByDecoratedNames) {
    HMODULE library = LoadLibraryA("glide2x.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(GetProcAddress(library, "_grGlideInit@0"), nullptr);
    EXPECT_NE(GetProcAddress(library, "_grLfbWriteRegion@32"), nullptr);
    // A well-formed decorated name that the library does not export gives null, and so does a null
    // library.
    EXPECT_EQ(GetProcAddress(library, "_grNoSuchEntry@4"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "_grGlideInit@0"), nullptr);
    EXPECT_EQ(FreeLibrary(library), 1);
    EXPECT_EQ(FreeLibrary(nullptr), 0);

    // A name with a folder is looked for in that folder.
    const std::string inFolder = std::string(GLIDE_STANDIN_DIR) + "/whole/glide2x.dll";
    library = LoadLibraryA(inFolder.c_str());
    EXPECT_NE(library, nullptr);
    FreeLibrary(library);

    Use_Library("");
    EXPECT_EQ(LoadLibraryA("glide2x.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
}

TEST_F(GlideTest, DetectionListsTheModesTheBoardMemoryAllows) {
    struct Case {
        int boards;
        int fbRam;
        i32 result;
        std::vector<i32> modes;
    };
    // One board with fbRam 4 offers modes 2 and 5, with 2 only mode 2. Two boards reach mode 5
    // with 3 each, and without a board the list is empty.
    const Case cases[] = {
        {1, 4, 1, {2, 5}},
        {1, 2, 1, {2}},
        {2, 3, 1, {2, 5}},
        {0, 4, 0, {}},
    };
    for (const Case& c : cases) {
        board->Reset();
        board->boards = c.boards;
        board->fbRam = c.fbRam;
        i32 modes[10] = {};
        // Starts at -1 so that the row without boards shows detection writing 0 itself.
        i32 count = -1;
        EXPECT_EQ(Glide_Detect(modes, &count), c.result) << c.boards << " x " << c.fbRam;
        EXPECT_EQ(std::vector<i32>(modes, modes + count), c.modes);
        // Detection leaves the library unloaded again.
        EXPECT_EQ(Glide_State.library, nullptr);
    }
    // Reset empties the log, so this is the last row alone: with no board counted, detection stops
    // before it initialises Glide.
    EXPECT_EQ(board->log, (std::vector<std::string>{"grSstQueryBoards"}));

    board->Reset();
    i32 modes[10] = {};
    i32 count = 0;
    Glide_Detect(modes, &count);
    // With a board present Glide is started just for the hardware query and shut down afterwards,
    // so detection does not keep the board.
    EXPECT_EQ(board->log, (std::vector<std::string>{"grSstQueryBoards", "grGlideInit",
                                                    "grSstQueryHardware", "grGlideShutdown"}));
    board->Reset();
    // A failed hardware query counts as no board, and count, which still holds the previous
    // result, must be set back to 0.
    board->hardwareQueryFails = true;
    EXPECT_EQ(Glide_Detect(modes, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(GlideTest, DetectionWithoutAUsableLibraryFindsNothing) {
    for (const char* folder : {"", "without_query", "without_frame_read"}) {
        Use_Library(folder);
        i32 modes[10] = {};
        i32 count = -1;
        EXPECT_EQ(Glide_Detect(modes, &count), 0) << folder;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(Glide_Init(nullptr, 1), 0) << folder;
        EXPECT_EQ(Glide_State.library, nullptr);
        if (board) {
            EXPECT_TRUE(board->log.empty()) << folder;
        }
    }
}

// Puts the Glide and software drivers in the renderer table and forces Glide through RENDER3D. The
// variable is set for each test anew, so the test that unsets it does not change the next one.
class GlideSelection : public GlideTest {
  protected:
    void SetUp() override {
        GlideTest::SetUp();
        Renderers_3D[DRIVER_GLIDE] = Renderer3D{Glide_Detect, Glide_Init, Glide_Tex_Mem_Load,
                                                Glide_Tex_Mem_Evict, Glide_Tex_Mem_Start};
        Renderers_3D[DRIVER_SOFTWARE] = Renderer3D{Soft3D_Detect, Soft3D_Init, Soft3D_Tex_Mem_Load,
                                                   Soft3D_Tex_Mem_Evict, Soft3D_Tex_Mem_Start};
        setenv("RENDER3D", "VOODOO", 1);
    }
    i32 Select() {
        // Cleared so that what an earlier selection wrote cannot satisfy the checks on available
        // and count.
        std::memset(lists, 0, sizeof lists);
        return Select_Renderer(lists);
    }
    // Indexed by driver number less one.
    DriverModeList lists[3];
};

TEST_F(GlideSelection, ForcedGlideFallsBackToSoftwareWithoutAUsableLibrary) {
    for (const char* folder : {"", "without_query", "without_frame_read"}) {
        Use_Library(folder);
        EXPECT_EQ(Select(), DRIVER_SOFTWARE) << folder;
        EXPECT_EQ(lists[DRIVER_GLIDE - 1].available, 0);
    }
    Use_Library("whole");
    // A usable library without a board falls back in the same way as a missing library.
    board->boards = 0;
    EXPECT_EQ(Select(), DRIVER_SOFTWARE);
    board->boards = 1;
    EXPECT_EQ(Select(), DRIVER_GLIDE);
    EXPECT_EQ(lists[DRIVER_GLIDE - 1].count, 2);
    // Chosen automatically, Glide comes first.
    unsetenv("RENDER3D");
    EXPECT_EQ(Select(), DRIVER_GLIDE);
}

TEST_F(GlideSelection, BindingFillsATableTheCheckAcceptsAndStartsTheTextureMemory) {
    board->textureBytes = 8 * 1024 * 1024;
    // The checks below call through Driver_Table, so the test stops here if binding did not fill
    // it.
    ASSERT_EQ(Bind_Renderer(DRIVER_GLIDE, nullptr, 1), 1);
    EXPECT_EQ(Check_Driver_Table(), 1);
    EXPECT_EQ(Driver_Type, DRIVER_GLIDE);
    EXPECT_EQ(Hardware_3D, 1);
    EXPECT_EQ(Is_3D_Driver(), 1);
    EXPECT_EQ(Driver_Table.Tex_Mem_Load, Glide_Tex_Mem_Load);
    EXPECT_EQ(Glide_Tex_Mem.low, 0);
    EXPECT_EQ(Glide_Tex_Mem.high, 8 * 1024 * 1024);
    // Entries only the Direct3D driver has stay empty.
    EXPECT_EQ(Driver_Table.Drv_Flush_Faces, nullptr);
    EXPECT_EQ(Driver_Table.Drv_Draw_Quad, nullptr);
    EXPECT_EQ(Driver_Table.Drv_Draw_Sprite_Part, nullptr);
    EXPECT_EQ(Driver_Table.Drv_Flip_Swaps_Pages(), 1);
    EXPECT_EQ(Driver_Table.Drv_End_Scene(), 1);
    // A second start is refused while the first holds the board.
    EXPECT_EQ(Glide_Init(nullptr, 1), 0);
}

}  // namespace
