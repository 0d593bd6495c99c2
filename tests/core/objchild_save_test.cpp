// Saving and loading the drawable object: its block field by field, key and
// texture shapes re-created from their definitions' motion tables, damaged
// check bytes and bone counts, its map records, and a drawable family in a
// whole saved game.
#include <unistd.h>

#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/save/game_save.h"
#include "tests/core/objchild_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/objchild_record.h"

namespace objchild_test {
namespace {

constexpr i32 KEY_DEF = 4001;
constexpr i32 TEXTURE_DEF = 4002;

// Gives a definition id its name, from which the object forms the motion file name: "KEYA" leads
// to a request for "KEYA.MOT". The name pointer is kept, not copied, so the text must outlive the
// definition.
class NamedDef : public ObjectDef {
  public:
    NamedDef(i32 id, const char* name) : id(id), name(name) {}
    i32 GetID() const override { return id; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return name; }
    i32 id;
    const char* name;
};

// Motions stand in as tokens; a motion's shape is found by row and index.
char g_motionToken;
std::vector<std::string> g_motionFiles;
// These shapes live as long as the program, so their logs and current frames carry over between
// tests. The tests here rely on their addresses and frame counts.
RecShape g_keyShape(3, 1);
RecShape g_textureShape(5, 1);

// Records the requested file name even for an unknown id. The token's address just has to be
// non-null; nothing here reads through it.
Motion* Stand_In_Motion(i32 id, const char* file) {
    g_motionFiles.emplace_back(file);
    return id == KEY_DEF || id == TEXTURE_DEF ? reinterpret_cast<Motion*>(&g_motionToken) : nullptr;
}
Shape* Stand_In_Shape(Motion*, i32 row, i32 index, i32 frame) {
    // The texture is set with frame 2 and still gets its shape, so the lookup asks for frame 1
    // whatever frame the object is to show.
    if (frame != 1) return nullptr;
    if (row == 2 && index == 3) return &g_keyShape;
    if (row == 4 && index == 5) return &g_textureShape;
    return nullptr;
}

using Saveable = Probe;

class ObjChildSave : public ObjChildEnv {
  protected:
    NamedDef keyDef{KEY_DEF, "KEYA"};
    NamedDef textureDef{TEXTURE_DEF, "TEXB"};
    TempDir dir{true};

    // The definitions and motion hooks must be in place before a key or texture shape is set or
    // loaded, since both are found through them by id.
    void SetUp() override {
        ObjChildEnv::SetUp();
        Clear_Definitions();
        Register_Definition(KEY_DEF, &keyDef);
        Register_Definition(TEXTURE_DEF, &textureDef);
        Motion_Hooks = {};
        Motion_Hooks.getMotion = Stand_In_Motion;
        Motion_Hooks.getShape = Stand_In_Shape;
        g_motionFiles.clear();
    }
    void TearDown() override {
        Clear_Definitions();
        Motion_Hooks = {};
        ObjChildEnv::TearDown();
    }
    // Has no extension: the save manager is given this path, while the raw file is read and
    // written as OBJ.SAV.
    std::string Path() const { return dir.file("OBJ"); }
    // SL serves both directions, and the mode in which the manager was opened decides whether it
    // writes or reads. A failed ASSERT leaves this helper but not the calling test.
    void Save(K2Object& o) const {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save(Path().c_str()), 1);
        ASSERT_EQ(s.BeginBlock(1000), 1);
        ASSERT_EQ(o.SL(&s), 1);
        ASSERT_EQ(s.EndBlock(), 1);
        s.Close();
    }
    // The bytes of block 1000 after its id word.
    std::string Saved_Block() const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(Path().c_str()), 1);
        const u32 offset = s.BlockOffset(1);
        const u32 length = s.BlockLength(1);
        s.Close();
        // The block length includes the four bytes of the id word, so the start moves on by 4 and
        // the length drops by 4. What remains can be compared with the record writer's bytes.
        return dir.read("OBJ.SAV").substr(offset + 4, length - 4);
    }
    // Puts hand-made bytes under the same block id that Save uses, which lets tests load damaged
    // or shortened records.
    void Write_Block(const std::string& bytes) const {
        ASSERT_TRUE(SavWriter().block(1000, bytes).save(Path() + ".SAV"));
    }
    void Load(K2Object& o) const {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Load(Path().c_str()), 1);
        ASSERT_EQ(s.GotoBlock(1000), 1);
        o.SL(&s);
    }
    // The object's answer to block 1000, -1 when the file does not open.
    i32 Load_Result(K2Object& o) const {
        SaveLoadManager s;
        // The value -1 keeps a file that cannot be opened apart from 0, the answer the damage
        // tests expect from SL itself.
        if (s.Open4Load(Path().c_str()) != 1 || s.GotoBlock(1000) != 1) return -1;
        return o.SL(&s);
    }
};

TEST_F(ObjChildSave, KeyAndTextureShapesComeFromTheMotionTables) {
    Saveable o;
    EXPECT_EQ(o.SetKeyShape(KEY_DEF, 2, 3, 1), 1);
    EXPECT_EQ(o.SetTextureShape(TEXTURE_DEF, 4, 5, 2), 1);
    EXPECT_EQ(g_motionFiles, (std::vector<std::string>{"KEYA.MOT", "TEXB.MOT"}));
    EXPECT_EQ(o.key.shape, &g_keyShape);
    EXPECT_EQ(o.texture.shape, &g_textureShape);
    // Row 9 and index 9 have no shape. The call answers 0 and drops the old shape, yet the new row
    // is stored.
    EXPECT_EQ(o.SetKeyShape(KEY_DEF, 9, 9, 0), 0);
    EXPECT_EQ(o.HasKeyShape(), 0);
    EXPECT_EQ(o.key.row, 9);
    // Without a motion table nothing but the id is taken.
    Motion_Hooks.getMotion = nullptr;
    // The missing motion table stops the call early: row 4 and the earlier shape both stay as they
    // were.
    EXPECT_EQ(o.SetTextureShape(TEXTURE_DEF, 7, 7, 3), 0);
    EXPECT_EQ(o.texture.row, 4);
    EXPECT_EQ(o.HasTextureShape(), 1);
    Motion_Hooks.getMotion = Stand_In_Motion;

    // The texture shape has five frames. The step from 2 to 3 answers 1; the step from the last
    // frame, 4, wraps to 0 and answers 0.
    EXPECT_EQ(o.StepTextureShape(), 1);
    o.texture.frame = 4;
    EXPECT_EQ(o.StepTextureShape(), 0);
    EXPECT_EQ(o.texture.frame, 0);
    o.ClearTextureShape();
    EXPECT_EQ(o.HasTextureShape(), 0);
    EXPECT_EQ(o.texture.row, 1);
}

// Nearly every field gets its own value, so two swapped fields or a wrong width show up in the
// byte comparison. Loading the same file then checks the way back.
TEST_F(ObjChildSave, BlockHoldsTheFieldsInOrderAndComesBack) {
    RecShape shape(6, 3);
    Saveable o;
    o.SetId(1234);
    o.SetMotion(&shape);
    o.SetPositionRaw(Pack_XY(70, 80), 9);
    o.SetHeading(0.5f);
    o.SetPitch(0.25f);
    o.SetScale(2, 3);
    o.SetFrame(4);
    o.SetBoneAngle(1, 1.5f);
    o.SetKeyShape(KEY_DEF, 2, 3, 1);
    o.SetTextureShape(TEXTURE_DEF, 4, 5, 2);
    o.SetMark();
    o.SetFlagC();
    o.SetDrawModeB(6);
    o.SetTint(1, 2, 3);
    o.SetLightColor(4, 5, 6);
    o.SetColorScale(7, 8, 9, 10);
    o.SetRenderOption3(11);
    o.SetHighlight(1);
    o.instanceIndex = 12;
    // Fills the stored corners from position (70, 80): upper left (60, 60) and lower right (99,
    // 89), as the record below expects. Raw position changes do not do this by themselves.
    o.UpdateDrawRect();
    o.Insert2Map();
    Save(o);

    ObjChildRecord r;
    r.id = 1234;
    r.x = 70;
    r.y = 80;
    r.z = 9;
    r.heading = 0.5f;
    r.pitch = 0.25f;
    r.mark = 1;
    r.scaleX = 2;
    r.scaleY = 3;
    r.frame = 4;
    r.frameCount = 6;
    r.keyFrame = 1;
    r.textureFrame = 2;
    r.keyId = KEY_DEF;
    r.keyRow = 2;
    r.keyIndex = 3;
    r.textureId = TEXTURE_DEF;
    r.textureRow = 4;
    r.textureIndex = 5;
    r.drawModeB = 6;
    r.flagC = 1;
    // The shape has three parts, and the first takes no angle, which leaves two bones.
    r.boneCount = 2;
    r.bones[1] = 1.5f;
    // Position (70, 80) divided by the cell size of 64 gives column 1, row 1.
    r.drawTile = r.drawTile2 = Pack_XY(1, 1);
    r.drawUL = Pack_XY(60, 60);
    r.drawLR = Pack_XY(99, 89);
    r.instanceIndex = 12;
    r.inMap = 1;
    r.renderOption3 = 11;
    r.light[0] = 4;
    r.light[1] = 5;
    r.light[2] = 6;
    r.tint[0] = 1;
    r.tint[1] = 2;
    r.tint[2] = 3;
    r.colorScaleFactor = 10;
    r.colorScale[0] = 7;
    r.colorScale[1] = 8;
    r.colorScale[2] = 9;
    r.highlight = 1;
    r.hasKey = 1;
    r.hasTexture = 1;
    // Compares every byte of the block, including record fields left at their defaults, such as
    // the check bytes. A change of layout must be made in the record writer as well.
    EXPECT_EQ(Saved_Block(), r.str());

    Saveable back;
    Load(back);
    EXPECT_EQ(back.ID(), 1234);
    EXPECT_EQ(back.key.definition, KEY_DEF);
    EXPECT_EQ(back.key.row, 2);
    EXPECT_EQ(back.key.index, 3);
    EXPECT_EQ(back.key.frame, 1);
    EXPECT_EQ(back.key.shape, &g_keyShape);
    EXPECT_EQ(back.texture.definition, TEXTURE_DEF);
    EXPECT_EQ(back.texture.row, 4);
    EXPECT_EQ(back.texture.index, 5);
    EXPECT_EQ(back.texture.frame, 2);
    EXPECT_EQ(back.texture.shape, &g_textureShape);
    EXPECT_EQ(back.GetFrame(), 4);
    EXPECT_EQ(back.GetBoneAngle(1), 1.5f);
    EXPECT_EQ(back.InstanceIndex(), 12);
    // The main shape is not restored by the load, unlike the key and texture shapes, which are
    // found again through their definitions.
    EXPECT_EQ(back.shape, nullptr);
    // The object is local to the test, so it leaves its cell before it is destroyed; otherwise the
    // grid would keep a dangling pointer.
    o.RemoveFromMap();
}

// A damaged block came from a file: the load fails with no fatal report,
// and the same object then loads a good block.
TEST_F(ObjChildSave, DamagedRecordsFailTheLoad) {
    // Each entry spoils one field of a record that is otherwise good. The bone counts 4 and -2 lie
    // just outside the accepted range of -1 to 3.
    struct Case {
        const char* name;
        void (*damage)(ObjChildRecord&);
    } cases[] = {
        {"first check byte", [](ObjChildRecord& r) { r.firstCheck = 126; }},
        {"last check byte", [](ObjChildRecord& r) { r.lastCheck = 104; }},
        {"root check byte", [](ObjChildRecord& r) { r.rootCheck = 231; }},
        {"four bones", [](ObjChildRecord& r) { r.boneCount = 4; }},
        {"minus two bones", [](ObjChildRecord& r) { r.boneCount = -2; }},
    };
    // Uses another id than the damaged record, so finding 78 afterwards proves that the second
    // load filled the object.
    ObjChildRecord good;
    good.id = 78;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjChildRecord r;
        r.id = 77;
        c.damage(r);
        Write_Block(r.str());
        Saveable o;
        // Starts at -2, a value Load_Result does not use for its own failures, so a load cut off
        // by a fatal report cannot pass for one that answered 0.
        i32 loaded = -2;
        EXPECT_EQ(Fatal_Of([&] { loaded = Load_Result(o); }), 0);
        EXPECT_EQ(loaded, 0);
        Write_Block(good.str());
        EXPECT_EQ(Load_Result(o), 1);
        EXPECT_EQ(o.ID(), 78);
    }
    // Cut short inside the root part, then inside the drawable part.
    ObjChildRecord r;
    // The lengths are bytes kept from the front of the record. A short read has to end in the
    // answer 0, just like a bad check byte.
    for (std::size_t keep : {std::size_t{5}, std::size_t{40}}) {
        SCOPED_TRACE(keep);
        Write_Block(r.str().substr(0, keep));
        Saveable o;
        i32 loaded = -2;
        EXPECT_EQ(Fatal_Of([&] { loaded = Load_Result(o); }), 0);
        EXPECT_EQ(loaded, 0);
    }
}

TEST_F(ObjChildSave, ASpritesBoneCountOfMinusOneLoadsAsNone) {
    ObjChildRecord r;
    // The count -1 is accepted and becomes 0, whereas -2 is refused as damage.
    r.boneCount = -1;
    Write_Block(r.str());
    Saveable o;
    Load(o);
    EXPECT_EQ(o.GetBoneCount(), 0);
    EXPECT_EQ(o.HasKeyShape(), 0);
}

TEST_F(ObjChildSave, MapRecordsCarryFiveValuesAndStartWithOneReference) {
    Saveable o;
    // A negative x has to be written sign-extended to 32 bits, which is why the expected record
    // holds -2 as a full signed word.
    o.SetPositionRaw(Pack_XY(-2, 300), 7);
    // A new object starts with one reference, so this makes two, the first word of the expected
    // record.
    o.AddRef(0, 1);
    FileHandle out = Create_File(dir.file("OBJ.REC").c_str(), "");
    ASSERT_GE(out, 0);
    EXPECT_EQ(o.WriteMapRecord(out), 1);
    Close_File(out);
    ByteWriter want;
    want.u32(2).i32(-2).u32(300).u32(7).u32(1);
    EXPECT_EQ(dir.read("OBJ.REC"), want.str());

    ByteWriter in;
    // Just the low 16 bits of the coordinates count: 0x12340064 gives x = 0x64 = 100 and
    // 0xFFFF0050 gives y = 0x50 = 80. The stored 9 is not taken over as the reference count, which
    // comes out as 1.
    in.u32(9).u32(0x12340064).u32(0xFFFF0050).u32(3).u32(50);
    ASSERT_TRUE(in.save(dir.file("IN.REC")));
    FileHandle h = Open_File(dir.file("IN.REC").c_str(), "");
    Saveable back;
    EXPECT_EQ(back.ReadMapRecord(h), 1);
    Close_File(h);
    EXPECT_EQ(back.GetRefCount(), 1);
    EXPECT_EQ(back.x, 100);
    EXPECT_EQ(back.y, 80);
    EXPECT_EQ(back.z, 3);
    back.SetPositionRaw(0, 0);
    FileHandle empty = Create_File(dir.file("EMPTY.REC").c_str(), "");
    Close_File(empty);
    h = Open_File(dir.file("EMPTY.REC").c_str(), "");
    // An empty file gives no record, and the read reports this with 0 instead of a fatal error.
    EXPECT_EQ(back.ReadMapRecord(h), 0);
    Close_File(h);
}

TEST_F(ObjChildSave, ADrawableFamilyComesBackWithAWholeGame) {
    standin::Add_Start_Task();
    auto* e = new standin::Effect(99);
    e->SetHeading(1.25f);
    e->SetTint(9, 8, 7);
    // The index is taken before the reset because it is the way to find the object again; the old
    // pointer is not used after that point.
    const i32 index = e->InstanceIndex();
    ASSERT_EQ(GameSave(dir.file("GAME").c_str()), 1);
    // Empties the world between saving and loading, so whatever is found at the index afterwards
    // came from the file.
    standin::Reset();
    ASSERT_EQ(GameLoadFile(dir.file("GAME").c_str()), 1);
    auto* back = static_cast<standin::Effect*>(Index2Ptr(index));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->word, 99);
    EXPECT_EQ(back->GetHeading(), 1.25f);
    EXPECT_EQ(back->InstanceIndex(), index);
    i32 t[3] = {};
    back->GetTint(&t[0], &t[1], &t[2]);
    EXPECT_EQ(t[1], 8);
}

}  // namespace
}  // namespace objchild_test
