// The fog grid's part of a saved game: a round trip keeps every cell, the
// bytes follow the record writer, and a cell whose sight is past core sight
// or whose remembered structure has no definition fails the load.
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/save/save_load_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/world/fog_fixture.h"
#include "tools/formats/byte_writer.h"
#include "tools/records/fog_save_record.h"

namespace world_test {
namespace {

class FortDefinition final : public ObjectDef {
  public:
    i32 GetID() const override { return 1501; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "FORT"; }
};

class FogSave : public FogEnv {
  protected:
    static void Save() {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("GAME"), 1);
        ASSERT_EQ(s.BeginBlock(1000), 1);
        ASSERT_EQ(Fog_SL(&s), 1);
        ASSERT_EQ(s.EndBlock(), 1);
        s.Close();
    }
    static void Write(std::string content) {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("GAME"), 1);
        ASSERT_EQ(s.BeginBlock(1000), 1);
        ASSERT_EQ(s.SLBytes(content.data(), static_cast<u32>(content.size())), 1);
        ASSERT_EQ(s.EndBlock(), 1);
        s.Close();
    }
    static std::string Saved_Bytes() {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load("GAME"), 1);
        EXPECT_EQ(s.GotoBlock(1000), 1);
        std::string bytes(s.BlockLength(1) - 4, '\0');
        EXPECT_EQ(s.Load(bytes.data(), static_cast<u32>(bytes.size())), 1);
        return bytes;
    }
    static i32 Load() {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load("GAME"), 1);
        EXPECT_EQ(s.GotoBlock(1000), 1);
        return Fog_SL(&s);
    }
    TempDir dir{true};
};

TEST_F(FogSave, RoundTripKeepsEveryCellInTheWritersLayout) {
    FortDefinition fort;
    ASSERT_EQ(Register_Definition(1501, &fort), 1);
    Fog_MarkSight(Pack_XY(100, 100), 3);
    Fog_Recompute();
    Fog_MarkSight(Pack_XY(300, 60), 1);
    Cell(9, 1).structure = 1501 | 5 << 12;
    Cell(9, 1).quadrant = 3;
    Save();

    FogSaveRecord expected = FogSaveRecord::Blank(16, 8);
    for (i32 k = 0; k < Fog_Grid->CellCount(); ++k) {
        const FogCell& c = Fog_Grid->cells[k];
        expected.cells[static_cast<std::size_t>(k)] = {c.sight, c.structure, c.quadrant};
    }
    EXPECT_EQ(Saved_Bytes(), expected.str());

    const std::vector<std::string> before = Sight_Rows();
    Fog_Create(16, 8, 1);
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(Sight_Rows(), before);
    EXPECT_EQ(static_cast<i32>(Cell(9, 1).structure), 1501 | 5 << 12);
    EXPECT_EQ(Cell(9, 1).quadrant, 3);
    Clear_Definitions();
}

// A remembered structure is drawn through its definition: a saved game
// naming one the installation does not have fails the load.
TEST_F(FogSave, ARememberedStructureWithoutADefinitionFailsTheLoad) {
    FortDefinition fort;
    ASSERT_EQ(Register_Definition(1501, &fort), 1);
    const struct {
        u16 structure;
        i32 loads;
    } cases[] = {
        {1501 | 5 << 12, 1}, {1567, 0}, {1001 | 2 << 12, 0},
        {1999, 0},           {1000, 1},  // no picture: nothing is drawn
        {2000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.structure);
        FogSaveRecord r = FogSaveRecord::Blank(16, 8);
        r.cells[40].structure = c.structure;
        Write(r.str());
        Fog_Create(16, 8, 1);
        EXPECT_EQ(Load(), c.loads);
    }
    Clear_Definitions();
}

TEST_F(FogSave, ASightPastCoreFailsTheLoad) {
    for (u8 sight : {u8{3}, u8{4}, u8{255}}) {
        FogSaveRecord r = FogSaveRecord::Blank(16, 8);
        r.cells[40].sight = sight;
        Write(r.str());
        Fog_Create(16, 8, 1);
        EXPECT_EQ(Load(), sight <= 3 ? 1 : 0) << int(sight);
    }
    Write(FogSaveRecord::Blank(16, 7).str());  // a smaller map's grid: too short
    EXPECT_EQ(Load(), 0);
}

}  // namespace
}  // namespace world_test
