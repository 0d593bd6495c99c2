// Faults the engine once had, one case each. Each case runs in a child
// process, so a case that crashes, ends the program or trips the sanitizer
// on faulty code fails on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/lib_error.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/arena.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_draw.h"
#include "engine/text/font.h"
#include "engine/text/glyph_render.h"
#include "engine/text/text.h"
#include "engine/textures/texture.h"
#include "render3d/models/model.h"
#include "render3d/models/model_draw.h"
#include "tests/render3d/recording_driver.h"
#include "tests/render3d/state_reset.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/mdl_writer.h"
#include "tools/formats/syf_writer.h"
#include "tools/formats/wnf_writer.h"

namespace {

// What a case saw, empty when it held.
using Seen = std::string;

std::string Expect(bool held, const char* what) {
    return held ? std::string() : std::string(what) + "\n";
}

// A slot table too small for the fixed slots is refused before anything
// is written into it.
Seen Heap_With_Too_Few_Handles() {
    Seen seen;
    for (u32 handles : {0u, 1u, 36u, 39u}) {
        LibError = 0;
        if (Init_Mem(0, 65536, handles) != 0) End_Mem();
        seen += Expect(LibError == LIBERR_HEAP_CREATE, "a heap was made on too few handles");
    }
    return seen;
}

// An arena of a size between two steps can be filled to its last byte.
Seen Arena_Filled_Exactly() {
    if (Init_Mem(0, 65536, 100) == 0) return "no heap";
    Arena_Create(0, 1000);
    u8* p = static_cast<u8*>(Arena_Alloc(996));
    p[995] = 1;
    Seen seen = Expect(Arena_Alloc(0) == p + 1008, "the arena is not 1008 bytes");
    Arena_Free_All();
    End_Mem();
    return seen;
}

Seen Arena_Mode_Flag_Kept() {
    Arena_Enable(5);
    return Expect(Arena_Is_Enabled() == 5, "the arena flag was not kept");
}

// Texture operations with no 3D driver bound do nothing: binding, drawing,
// uploading and releasing a texture that is still resident from before.
Seen Texture_Layer_Without_Driver() {
    if (Init_Mem(4 << 20, 4 << 20, 4000) == 0) return "no heap";
    std::vector<u8> pixels(4 * 4 * 2, 0x5A);
    Texture* resident = Texture_Create_Ref(pixels.data(), 4, 4, PIXEL_RGB565, 0);
    Texture* other = Texture_Create_Ref(pixels.data(), 4, 4, PIXEL_RGB565, 0);
    RecordingDriver driver(DRIVER_SOFTWARE);
    Texture_Bind(resident);
    if (!resident->driverCopy) return "the software driver made no copy";
    Driver_Table.Tex_Mem_Load = nullptr;
    Driver_Table.Tex_Mem_Evict = nullptr;
    Driver_Type = DRIVER_NONE;
    driver.Clear();
    Texture_Bind(other);
    Texture_Bind(nullptr);
    Texture_Upload(other);
    Seen seen = Expect(Texture_Draw(other, 1, 2) == 0, "a draw without a driver succeeded");
    seen += Expect(other->driverCopy == nullptr, "a copy was made without a driver");
    seen += Expect(driver.log.empty(), "the driver was called");
    Texture_Release(resident);
    Texture_Release(other);
    return seen;
}

// A negative texture frame changes nothing, and a material never hands out
// a texture from outside its list.
Seen Negative_Texture_Frame() {
    if (Init_Mem(1 << 20, 1 << 20, 1000) == 0) return "no heap";
    std::vector<u8> pixels(16, 0);
    Texture* textures[2] = {Texture_Create_Ref(pixels.data(), 2, 2, PIXEL_RGB565, 0),
                            Texture_Create_Ref(pixels.data(), 2, 2, PIXEL_RGB565, 0)};
    Material material{};
    material.textures = textures;
    material.textureCount = 2;
    material.textureFrame = 1;
    ModelFrame* root = ModelFrame_Create();
    root->materials = &material;
    root->materialCount = 1;
    Model model{};
    model.root = root;
    Model_Set_Texture_Frame(&model, -1);
    Seen seen = Expect(material.textureFrame == 1, "frame -1 was set");
    seen += Expect(Material_Get_Texture(&material) == textures[1], "the frame's texture is lost");
    for (i32 outside : {-1, 2}) {
        material.textureFrame = outside;
        seen += Expect(Material_Get_Texture(&material) == nullptr, "a texture outside the list");
    }
    return seen;
}

// Kind-3 records give their width to their own entry and their bitmap to
// their character's entry: here ' ' advances 7 with a 2-pixel bitmap and '!'
// advances 2 with none.
Seen Proportional_Widths_By_Record() {
    if (Init_Mem(4 << 20, 4 << 20, 4000) == 0) return "no heap";
    TempDir dir(true);
    SyfWriter w(3, 8, 2, 0x20, 0, 0, 0, 8, 2);
    w.prop_glyph(0, 0x21, 7, std::vector<u8>(7 * 2, 31));
    w.prop_glyph(0, 0x20, 2, std::vector<u8>(2 * 2, 31));
    if (!w.save("P.SYF")) return "no font file";
    MemHandle handle = 0;
    if (Font_Load_SYF("P", &handle) != 1) return "the font did not load";
    Set_Font_Flags(handle, FONT_PROPORTIONAL_ADVANCE);
    Seen seen = Expect(Get_Text_Width(handle, "!") == 2 + 1, "'!' measured wrongly");
    seen += Expect(Get_Text_Width(handle, " ") == 7 + 1, "' ' measured wrongly");
    std::vector<u16> buffer(16 * 16, 0);
    i32 advance = 0;
    Render_Prop_Char_4444(Font_Record(handle), ' ', buffer.data(), 0, 0, 16, 16, &advance);
    seen += Expect(advance == 7, "' ' does not advance 7");
    seen += Expect(std::count(buffer.begin(), buffer.end(), 0) == 16 * 16 - 4,
                   "' ' drew more than its 2 x 2 bitmap");
    Font_Free(&handle);
    return seen;
}

// A cached glyph without a bitmap keeps its stored black box, which its
// advance reads, and still draws nothing.
Seen Wnf_Empty_Glyph_Metrics() {
    if (Init_Mem(16 << 20, 16 << 20, 8000) == 0) return "no heap";
    TempDir dir(true);
    Set_Code_Page(949);
    GLYPHMETRICS box{};
    box.gmBlackBoxX = 6;
    box.gmBlackBoxY = 5;
    box.gmptGlyphOrigin.x = 2;
    box.gmptGlyphOrigin.y = 5;
    box.gmCellIncX = 3;
    GLYPHMETRICS full = box;
    full.gmCellIncX = 8;
    WnfWriter w("", 12, 0, 0, 12, 12, 64);
    w.glyph(Glyph_Cache_Index('A'), {}, box);
    w.glyph(Glyph_Cache_Index('B'), std::vector<u8>(4 * 5, 0xFF), full);
    if (!w.save("E.WNF")) return "no font file";
    MemHandle handle = 0;
    if (Font_Load_WNF("E", &handle) != 1) return "the font did not load";
    Font* font = Font_Record(handle);
    Seen seen = Expect(Get_Char_Width(font, 'A') == 2 + 6, "the advance lost the black box");
    std::vector<u16> buffer(16 * 16, 0);
    i32 advance = 0;
    Render_GDI_Char_4444(font, 'B', buffer.data(), 0, 0, 16, 16, &advance, nullptr);
    std::fill(buffer.begin(), buffer.end(), 0);
    Render_GDI_Char_4444(font, 'A', buffer.data(), 0, 0, 16, 16, &advance, nullptr);
    seen += Expect(advance == 8, "the drawn advance lost the black box");
    seen += Expect(std::count(buffer.begin(), buffer.end(), 0) == 16 * 16,
                   "a glyph without a bitmap drew");
    Font_Free(&handle);
    return seen;
}

// A page behind a driver that knows pages 0 and 1 only.
u16 g_page[8 * 8];
u8* g_pages[2];
i32 Lock_Known_Page(i32 page, i32* pitch) {
    if (page < 0 || page > 1) return 0;
    g_pages[page] = reinterpret_cast<u8*>(g_page);
    *pitch = Page_Pitch = 8 * 2;
    return 1;
}
i32 Unlock_Known_Page(i32 page) {
    if (page >= 0 && page <= 1) g_pages[page] = nullptr;
    return 0;
}

// Only the low 16 bits of a page argument select the page; a refused decode
// window leaves the caller's buffer alone.
Seen Sprite_Page_And_Decode_Window() {
    if (Init_Mem(4 << 20, 4 << 20, 4000) == 0) return "no heap";
    TempDir dir(true);
    if (!HmxWriter(2, 2, 0)
             .frame(std::vector<std::int32_t>(4, Hmx_Pixel(31, 0x1234)))
             .save("S.HMX"))
        return "no sprite file";
    HMXSprite set;
    HMX_Init(&set);
    if (HMX_Load(&set, "S", 0) != 1) return "the set did not load";
    Page_Table = g_pages;
    Driver_Table.Drv_Lock_Page = Lock_Known_Page;
    Driver_Table.Drv_Unlock_Page = Unlock_Known_Page;
    Screen_Width = Screen_Height = 8;
    Seen seen = Expect(HMX_Draw(&set, 0x10001, 0, 0, 0) == 1, "page 0x10001 was refused");
    seen += Expect(g_page[0] != 0, "nothing was drawn");
    std::vector<u8> buffer(4, 0x77);
    seen += Expect(HMX_Decode_Frame_Pal(&set, buffer.data(), 5, 0, 2, 2, 0) == 0,
                   "a window off the frame was decoded");
    seen += Expect(std::count(buffer.begin(), buffer.end(), 0x77) == 4,
                   "a refused window wrote into the buffer");
    HMX_Free(&set);
    return seen;
}

// Under Direct3D a shattered model without textures flushes its faces with
// no texture bound, not the one an earlier draw left.
Seen Shatter_Binds_No_Texture() {
    if (Init_Mem(8 << 20, 8 << 20, 8000) == 0) return "no heap";
    TempDir dir(true);
    Restore_3D_Start_State();
    MdlFrame mesh;
    mesh.vertices.resize(3);
    mesh.vertices[1].x = 1;
    mesh.vertices[2].y = 1;
    mesh.normals.push_back({0, 0, 1});
    MdlMaterial plain;
    plain.faces.push_back(MdlFace{});
    mesh.materials.push_back(plain);
    MdlFrame root;
    root.children.push_back(mesh);
    if (!MdlWriter(root).save("M.MDL")) return "no model file";
    RecordingDriver driver(DRIVER_DIRECT3D);
    Model* model = Model_Load_MDL("M");
    if (!model) return "the model did not load";
    ModelDrawMode = MODEL_DRAW_SHATTER;
    driver.Clear();
    Model_Draw(model, 0, 0, 1.0f);
    ModelDrawMode = MODEL_DRAW_NORMAL;
    auto flush = std::find(driver.log.begin(), driver.log.end(), "Flush_Faces");
    return Expect(
        flush != driver.log.begin() && flush != driver.log.end() && *(flush - 1) == "Bind -1",
        "the faces were flushed without binding no texture");
}

// A texture coordinate past the software driver's fixed-point range takes
// the range's end.
Seen Huge_Texture_Coordinate() {
    if (Init_Mem(8 << 20, 8 << 20, 8000) == 0) return "no heap";
    TempDir dir(true);
    MdlFrame root;
    root.vertices.resize(3);
    root.normals.push_back({0, 0, 1});
    MdlMaterial m;
    MdlFace face;
    face.ua = 1e30f;
    face.va = -1e30f;
    m.faces.push_back(face);
    root.materials.push_back(m);
    if (!MdlWriter(root).save("H.MDL")) return "no model file";
    RecordingDriver driver(DRIVER_SOFTWARE);
    Model* model = Model_Load_MDL("H");
    if (!model) return "the model did not load";
    const MeshFace& f = model->root->materials[0].faces[0];
    return Expect(f.ua.fixed == std::numeric_limits<i32>::max() &&
                      f.va.fixed == std::numeric_limits<i32>::min(),
                  "a huge coordinate was not kept at the range's end");
}

struct FaultCase {
    const char* fault;
    Seen (*run)();
};

const FaultCase kCases[] = {
    {"Init_Mem with too few handles", Heap_With_Too_Few_Handles},
    {"an arena filled to the byte", Arena_Filled_Exactly},
    {"the arena mode flag", Arena_Mode_Flag_Kept},
    {"a negative texture frame", Negative_Texture_Frame},
    {"proportional widths by record", Proportional_Widths_By_Record},
    {".wnf glyphs without a bitmap", Wnf_Empty_Glyph_Metrics},
    {"sprite page numbers and decode windows", Sprite_Page_And_Decode_Window},
    {"shatter under Direct3D binds no texture", Shatter_Binds_No_Texture},
    {"texture operations without a 3D driver", Texture_Layer_Without_Driver},
    {"a huge texture coordinate", Huge_Texture_Coordinate},
};

TEST(MendedFaults, EachCaseHoldsInItsOwnProcess) {
    for (const FaultCase& c : kCases) {
        ChildResult r = Run_In_Child([&] {
            Seen seen = c.run();
            std::fputs(seen.c_str(), stdout);
            std::fflush(stdout);
            std::_Exit(seen.empty() ? 0 : 1);
        });
        EXPECT_TRUE(r.exited && r.status == 0) << c.fault << " (exit " << r.exited << ", status "
                                               << r.status << "): " << r.out << r.err;
    }
}

}  // namespace
