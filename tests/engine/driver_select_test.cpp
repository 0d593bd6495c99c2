/*
 * Runs the choice and binding of a 3D renderer against fake drivers. Choose calls Select_Renderer,
 * which reaches the Detect fakes; they answer from g_present and log their number in g_detected,
 * so a test sees both the winner and the order of asking. The binding tests put Fill_3D_Table in
 * as Init, which writes fake entries into the global Driver_Table for Bind_Renderer to check.
 * Renderers, table and environment are shared by the whole process, so TearDown clears them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/driver_table.h"
#include "tests/support/temp_dir.h"

namespace {
bool g_present[4];
std::vector<i32> g_detected;

// A Detect pointer gets no driver number, so each driver has its own instance with the number
// built in.
template <i32 Driver>
i32 Detect(i32* modes, i32* count) {
    // Logged before the check, so that a driver that is not there shows up as asked too.
    g_detected.push_back(Driver);
    if (!g_present[Driver]) return 0;
    modes[0] = 2;
    *count = 1;
    return 1;
}

class RendererChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        Renderers_3D[DRIVER_GLIDE].Detect = Detect<DRIVER_GLIDE>;
        Renderers_3D[DRIVER_DIRECT3D].Detect = Detect<DRIVER_DIRECT3D>;
        Renderers_3D[DRIVER_SOFTWARE].Detect = Detect<DRIVER_SOFTWARE>;
        g_present[1] = g_present[2] = g_present[3] = true;
    }
    void TearDown() override {
        unsetenv("RENDER3D");
        for (Renderer3D& r : Renderers_3D) r = Renderer3D{};
        Driver_Table = DriverTable{};
        Reset_Renderer_State();
    }
    i32 Choose() {
        g_detected.clear();
        // Zeroed for each choice, so that an entry that reads as set was set by this call.
        std::memset(lists, 0, sizeof lists);
        return Select_Renderer(lists);
    }

    TempDir dir{true};
    DriverModeList lists[3];
};
}  // namespace

// RENDER3D crossed with option.ini, every driver present: a forcing word
// wins whatever the file says; anything else takes the file's choice.
TEST_F(RendererChoice, EnvironmentCrossedWithOptionFile) {
    struct Env {
        const char* value;  // null: unset
        i32 forced;         // 0: the file decides
    } envs[] = {{nullptr, 0},  {"DIRECT3D", 2}, {"direct3d", 2}, {"Software", 3}, {"SOFTWARE", 3},
                {"VOODOO", 1}, {"voodoo", 1},   {"OPENGL", 0},   {"", 0},         {"DIRECT3DX", 0}};
    // driver is what the file leads to with every driver present. Choice 0 and unreadable text
    // mean automatic, which ends in Glide here, just as the explicit 3 does; OptionFileAsNumbers
    // tells the two apart.
    struct Ini {
        std::optional<std::string> text;  // nullopt: no file
        i32 driver;
    } inis[] = {{std::nullopt, 1},
                {"0", 1},
                {"1", 2},
                {"2", 3},
                {"3", 1},
                {"  2\n9", 3},
                {"7", 1},
                {"-1", 1},
                {"", 1},
                {"garbage", 1},
                {"99999999999999999999", 1},
                {"+1", 2}};
    for (const Env& env : envs) {
        for (const Ini& ini : inis) {
            if (env.value)
                setenv("RENDER3D", env.value, 1);
            else
                unsetenv("RENDER3D");
            // Removed for each pair, or a row without a file would read the one left by an earlier
            // row.
            std::remove("option.ini");
            if (ini.text) dir.write("option.ini", *ini.text);
            // With 2 in the file, VOODOO still expects driver 1, while OPENGL forces nothing and
            // expects 3.
            i32 expected = env.forced ? env.forced : ini.driver;
            EXPECT_EQ(Choose(), expected) << "RENDER3D=" << (env.value ? env.value : "(unset)")
                                          << " option.ini=" << (ini.text ? *ini.text : "(none)");
        }
    }
}

TEST_F(RendererChoice, OptionFileAsNumbers) {
    EXPECT_EQ(Read_Renderer_Option(), 0);  // no file
    // A result of 0 stands for automatic; text that is no number, or a number outside 1 to 3,
    // gives the same. White space around the digit does no harm.
    const std::pair<const char*, i32> rows[] = {{"0", 0}, {"1", 2},  {"2", 3},  {"3", 1},
                                                {"4", 0}, {"-1", 0}, {"x1", 0}, {"\t3 ", 1}};
    for (const auto& [text, driver] : rows) {
        dir.write("option.ini", text);
        EXPECT_EQ(Read_Renderer_Option(), driver) << text;
    }
}

TEST_F(RendererChoice, MissingDriversFallBackToSoftware) {
    struct Row {
        const char* env;
        bool glide, d3d, soft;
        i32 expected;
        // Software is the last resort of both paths. With nothing present, the automatic run asks
        // 1, 2 and 3 and the fallback then asks 3 again, while a forced Glide goes straight from 1
        // to 3.
        std::vector<i32> detections;
    } rows[] = {
        {"VOODOO", false, true, true, 3, {1, 3}},     // forced Glide, no Glide library
        {"DIRECT3D", false, false, true, 3, {2, 3}},  // forced Direct3D missing
        {"SOFTWARE", true, true, true, 3, {3}},       // detected alone
        {nullptr, true, true, true, 1, {1}},          // automatic: Glide first
        {nullptr, false, true, true, 2, {1, 2}},      // then Direct3D
        {nullptr, false, false, true, 3, {1, 2, 3}},  // then software
        {nullptr, false, false, false, 0, {1, 2, 3, 3}},
        {"VOODOO", false, false, false, 0, {1, 3}},
    };
    for (const Row& r : rows) {
        if (r.env)
            setenv("RENDER3D", r.env, 1);
        else
            unsetenv("RENDER3D");
        g_present[1] = r.glide, g_present[2] = r.d3d, g_present[3] = r.soft;
        EXPECT_EQ(Choose(), r.expected) << (r.env ? r.env : "auto");
        EXPECT_EQ(g_detected, r.detections) << (r.env ? r.env : "auto");
    }
    // A detection result lands in the driver's own list.
    unsetenv("RENDER3D");
    g_present[1] = false, g_present[2] = true;
    EXPECT_EQ(Choose(), 2);
    // Lists are indexed by driver number minus one, so Direct3D, driver 2, fills lists[1].
    EXPECT_EQ(lists[0].available, 0);
    EXPECT_EQ(lists[1].available, 1);
    EXPECT_EQ(lists[1].count, 1);
    EXPECT_EQ(lists[1].modes[0], 2);
    EXPECT_EQ(lists[2].available, 0);  // not asked
}

TEST_F(RendererChoice, DriversThatAreNotBuiltInAreNotThere) {
    // Empty records have neither Detect nor Init, so even a forced choice ends in 0.
    for (Renderer3D& r : Renderers_3D) r = Renderer3D{};
    setenv("RENDER3D", "DIRECT3D", 1);
    EXPECT_EQ(Choose(), 0);
    EXPECT_EQ(Bind_Renderer(DRIVER_DIRECT3D, nullptr, 1), 0);
    EXPECT_EQ(Bind_Renderer(0, nullptr, 1), 0);
    EXPECT_EQ(Bind_Renderer(4, nullptr, 1), 0);
}

namespace {
std::vector<std::string> g_log;
i32 Log_Viewport(i32 x0, i32 y0, i32 x1, i32 y1) {
    g_log.push_back("viewport " + std::to_string(x0) + "," + std::to_string(y0) + "," +
                    std::to_string(x1) + "," + std::to_string(y1));
    return 0;
}
void Log_Clear_Z() {
    g_log.push_back("clear");
}
i32 Scene() {
    return 0;
}
i32 Triangle(MeshVertex*, MeshVertex*, MeshVertex*) {
    return 1;
}
void Color(float, float, float, i32) {}
i32 Bind(DriverTexture*) {
    return 1;
}
i32 Load(Texture*) {
    return 1;
}
void Evict(Texture*) {}

bool g_complete = true;
// Returns 1 even with g_complete off, so a refusal then comes from the check of the table and not
// from Init.
i32 Fill_3D_Table(HWND, i32) {
    Driver_Table.Drv_Clear_Z = Log_Clear_Z;
    Driver_Table.Drv_Present = Scene;
    Driver_Table.Drv_Set_Viewport = Log_Viewport;
    Driver_Table.Drv_Draw_Triangle = Triangle;
    Driver_Table.Drv_Set_Color = Color;
    Driver_Table.Drv_Begin_Scene = Scene;
    Driver_Table.Drv_End_Scene = Scene;
    Driver_Table.Drv_Bind_Texture = g_complete ? Bind : nullptr;
    return 1;
}
i32 Refuse(HWND, i32) {
    return 0;
}
}  // namespace

i32 g_tex_inits;
void Tex_Init() {
    ++g_tex_inits;
}

TEST_F(RendererChoice, BindingRecordsTheDriver) {
    for (i32 driver : {DRIVER_GLIDE, DRIVER_DIRECT3D, DRIVER_SOFTWARE}) {
        Renderers_3D[driver].Init = Fill_3D_Table;
        Renderers_3D[driver].Tex_Mem_Load = Load;
        Renderers_3D[driver].Tex_Mem_Evict = Evict;
        // Direct3D may do without Tex_Mem_Init and still binds; the other two must have it, and it
        // runs once per binding.
        Renderers_3D[driver].Tex_Mem_Init = driver == DRIVER_DIRECT3D ? nullptr : Tex_Init;
        Driver_Table = DriverTable{};
        Reset_Renderer_State();
        g_tex_inits = 0;
        ASSERT_EQ(Bind_Renderer(driver, nullptr, 1), 1) << driver;
        EXPECT_EQ(Get_Driver_Type(), driver);
        EXPECT_EQ(Hardware_3D, driver == DRIVER_SOFTWARE ? 0 : 1);
        EXPECT_EQ(Is_3D_Driver(), driver == DRIVER_SOFTWARE ? 0 : 1);
        EXPECT_EQ(Driver_Table.Tex_Mem_Load, &Load);
        EXPECT_EQ(Driver_Table.Tex_Mem_Evict, &Evict);
        EXPECT_EQ(g_tex_inits, driver == DRIVER_DIRECT3D ? 0 : 1);
    }
    // Turned off first, so that the 1 below shows the reset switching it back on.
    Paletted_Textures_Available = 0;
    Reset_Renderer_State();
    EXPECT_EQ(Get_Driver_Type(), 0);
    EXPECT_EQ(Hardware_3D, 0);
    EXPECT_EQ(Paletted_Textures_Available, 1);
    EXPECT_EQ(Palettes_Have_Alpha, 1);

    Renderers_3D[DRIVER_GLIDE].Init = Refuse;
    Reset_Renderer_State();
    EXPECT_EQ(Bind_Renderer(DRIVER_GLIDE, nullptr, 1), 0);
    EXPECT_EQ(Get_Driver_Type(), 0);
}

// A driver is refused when its table lacks a required entry, when the
// texture-memory pair is missing, or when a driver with an address range
// cannot start its manager.
TEST_F(RendererChoice, IncompleteDriversAreRefused) {
    struct Case {
        const char* what;
        i32 driver;
        // A plain function pointer takes only lambdas that capture nothing, so the first case has
        // to work through the global g_complete.
        void (*spoil)(Renderer3D&);
    } cases[] = {
        {"no bind entry", DRIVER_SOFTWARE, [](Renderer3D&) { g_complete = false; }},
        {"no load", DRIVER_SOFTWARE, [](Renderer3D& r) { r.Tex_Mem_Load = nullptr; }},
        {"no evict", DRIVER_DIRECT3D, [](Renderer3D& r) { r.Tex_Mem_Evict = nullptr; }},
        {"glide without range", DRIVER_GLIDE, [](Renderer3D& r) { r.Tex_Mem_Init = nullptr; }},
        {"software without range", DRIVER_SOFTWARE,
         [](Renderer3D& r) { r.Tex_Mem_Init = nullptr; }},
    };
    for (const Case& c : cases) {
        Renderer3D& r = Renderers_3D[c.driver];
        r = Renderer3D{nullptr, Fill_3D_Table, Load, Evict, Tex_Init};
        g_complete = true;
        // The record is whole until here, so each case lacks just the one thing it names.
        c.spoil(r);
        Driver_Table = DriverTable{};
        Reset_Renderer_State();
        EXPECT_EQ(Bind_Renderer(c.driver, nullptr, 1), 0) << c.what;
        // The check fails after a refusal even where Fill_3D_Table wrote every entry and only the
        // texture pair or the range was missing.
        EXPECT_EQ(Check_Driver_Table(), 0) << c.what;
    }
    // Put back here because TearDown leaves this flag alone.
    g_complete = true;
}

TEST_F(RendererChoice, ClearScreenSetsTheWholeViewportFirst) {
    // Fills the table directly, without Bind_Renderer, as Clear_Screen works here from the entries
    // alone. The viewport corners are inclusive: 800 by 600 gives 799,599.
    Fill_3D_Table(nullptr, 0);
    Screen_Width = 800;
    Screen_Height = 600;
    g_log.clear();
    Clear_Screen();
    EXPECT_EQ(g_log, (std::vector<std::string>{"viewport 0,0,799,599", "clear"}));
    Screen_Width = Screen_Height = 0;
}
