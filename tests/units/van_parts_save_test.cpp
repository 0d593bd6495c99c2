// The saved parts of the tribute van and the AsoozelMir classes after the
// unit's block: each loads and saves back the same bytes, and a fetch kind
// outside 0..4, a place state other than 0, 2, 4, 8, a place holding a part
// in a state that holds none (or none where one is held), and an index
// naming a unit of the wrong class fail the load without a fatal stop.
#include <string>
#include <vector>

#include "core/save/save_load_manager.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"
#include "tests/units/order_fixture.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/unit_save_record.h"
#include "units/asoozel/asoozel_mir_a.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/van/trib_van.h"

namespace order_test {
namespace {

constexpr u32 VAN_PARTS_BLOCK = 1000;

std::string Le4(i32 v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

std::string Le1(i32 v) {
    return std::string(1, static_cast<char>(v));
}

class VanPartsSave : public OrderEnv {
  public:
    static std::string Block(const std::string& classPart) {
        UnitSaveRecord r;
        r.base.id = SOLDIER;
        r.kindCopy = SOLDIER;
        r.classPart = classPart;
        return r.str();
    }
    std::string Save_Block(Unit& u) const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("UNIT").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(VAN_PARTS_BLOCK), 1);
        EXPECT_EQ(u.SL(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        const std::string file = dir.read("UNIT.SAV");
        SavEntry e = Sav_Read_Entry(file, VAN_PARTS_BLOCK);
        return file.substr(e.offset + 4, e.length - 4);
    }
    // Loads the class part into a fresh object of the class: the result,
    // and the block saved again when it loaded.
    template <class T>
    i32 Load(const std::string& classPart, std::string* again = nullptr) {
        auto* u = new T();
        loaded.push_back(u);
        EXPECT_TRUE(
            SavWriter().block(VAN_PARTS_BLOCK, Block(classPart)).save(dir.file("LOAD.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("LOAD").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(VAN_PARTS_BLOCK), 1);
        i32 result = 0;
        EXPECT_EQ(Fatal_Of([&] { result = u->SL(&s); }), 0);
        if (result && again) *again = Save_Block(*u);
        return result;
    }
    void TearDown() override {
        for (Unit* u : loaded) delete u;
        OrderEnv::TearDown();
    }
    TempDir dir;
    std::vector<Unit*> loaded;
};

std::string Van_Part(i32 kind) {
    return Le4(kind) + Le4(1000) + Le4(0) + Le4(7) + Le1(1);
}

TEST_F(VanPartsSave, TheVanLoadsFetchKindsZeroToFourOnly) {
    for (i32 kind : {0, 1, 2, 3, 4}) {
        std::string again;
        EXPECT_EQ(Load<TribVan>(Van_Part(kind), &again), 1) << kind;
        EXPECT_EQ(again, Block(Van_Part(kind))) << kind;
    }
    for (i32 kind : {-1, 5, 1000}) EXPECT_EQ(Load<TribVan>(Van_Part(kind)), 0) << kind;
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "trib_van", "T" + Block(Van_Part(1))));
}

TEST_F(VanPartsSave, PlacesAndMothershipsNameUnitsOfTheirClass) {
    auto* escort = new AsoozelMirC(SOLDIER);
    auto* mothership = new AsoozelMirB(SOLDIER);
    auto* other = new TestUnit(SOLDIER);
    loaded.insert(loaded.end(), {escort, mothership, other});
    const i32 e = escort->InstanceIndex();
    auto places = [](i32 a, i32 sa, i32 b, i32 sb) { return Le4(a) + Le1(sa) + Le4(b) + Le1(sb); };
    struct Case {
        std::string part;
        i32 loads;
    };
    const Case cases[] = {
        {places(-1, 0, -1, 2), 1},
        {places(e, 4, -1, 0), 1},
        {places(-1, 0, e, 8), 1},
        {places(-1, 1, -1, 0), 0},
        {places(-1, 4, -1, 0), 0},
        {places(e, 2, -1, 0), 0},
        {places(other->InstanceIndex(), 4, -1, 0), 0},
        {places(9999, 8, -1, 0), 0},
    };
    for (const Case& c : cases) {
        std::string again;
        EXPECT_EQ(Load<AsoozelMirB>(c.part, &again), c.loads) << testing::PrintToString(c.part);
        if (c.loads) EXPECT_EQ(again, Block(c.part));
    }
    EXPECT_TRUE(
        test_support::Keep_Fuzz_Seed("unitsave", "mothership", "B" + Block(places(-1, 0, -1, 2))));

    const i32 m = mothership->InstanceIndex();
    EXPECT_EQ(Load<AsoozelMirC>(Le1(0) + Le4(m)), 1);
    EXPECT_EQ(Load<AsoozelMirC>(Le1(0) + Le4(-1)), 1);
    EXPECT_EQ(Load<AsoozelMirC>(Le1(0) + Le4(other->InstanceIndex())), 0);
    EXPECT_EQ(Load<AsoozelMirA>(Le1(1)), 1);
    EXPECT_EQ(Load<AsoozelMirA>(Le1(2)), 0);
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "escort", "E" + Block(Le1(0) + Le4(-1))));
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "asoozel_a", "A" + Block(Le1(1))));
}

}  // namespace
}  // namespace order_test
