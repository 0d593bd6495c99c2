// The registries' parts of a saved game: a round trip keeps order and counts,
// the bytes follow the record writer, and a damaged part fails the load
// without a crash.
#include <functional>
#include <optional>
#include <string>

#include "core/save/save_load_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/world/registry_fixture.h"
#include "tools/records/registry_save_record.h"

namespace world_test {
namespace {

using SLFn = i32 (*)(SaveLoadManager*);

// Its definition 3001 puts it in the bullet family, but it denies being a unit, which the detector
// list must refuse on load.
class NotAUnit : public RegUnit {
  public:
    NotAUnit() : RegUnit(3001, 0, 0) {}
    i32 IsUnit() override { return 0; }
};

// Saves and loads one registry part in block 4000 of the file GAME. The same SL function serves
// both directions; how the manager was opened decides whether it writes or reads.
class RegistrySave : public RegistryEnv {
  protected:
    static void Save(SLFn part) {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("GAME"), 1);
        ASSERT_EQ(s.BeginBlock(4000), 1);
        ASSERT_EQ(part(&s), 1);
        ASSERT_EQ(s.EndBlock(), 1);
        s.Close();
    }
    // Returns the raw content of the block, so that a test can compare it with what the record
    // writer builds independently of the registry code.
    static std::string Saved_Bytes() {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load("GAME"), 1);
        EXPECT_EQ(s.GotoBlock(4000), 1);
        std::string bytes(s.BlockLength(4) - 4, '\0');
        EXPECT_EQ(s.Load(bytes.data(), static_cast<u32>(bytes.size())), 1);
        return bytes;
    }
    // Puts arbitrary bytes where a registry part would be, which lets a test load content that the
    // registries would not write themselves. Empty content leaves a block with nothing in it.
    static void Write(const std::string& content) {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("GAME"), 1);
        ASSERT_EQ(s.BeginBlock(4000), 1);
        std::string copy = content;
        if (!copy.empty()) ASSERT_EQ(s.SLBytes(copy.data(), static_cast<u32>(copy.size())), 1);
        ASSERT_EQ(s.EndBlock(), 1);
        s.Close();
    }
    // Hands back the part's own result, so a test can expect success or failure. The checks are
    // EXPECT because ASSERT needs a function that returns void.
    static i32 Load(SLFn part) {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load("GAME"), 1);
        EXPECT_EQ(s.GotoBlock(4000), 1);
        return part(&s);
    }
    // A template because the two object lists have node types of their own; it needs only next and
    // object.
    template <typename Node>
    static std::vector<K2Object*> Objects(Node* n) {
        std::vector<K2Object*> out;
        for (; n; n = n->next) out.push_back(n->object);
        return out;
    }
    TempDir dir{true};
};

// The file holds instance indices, not pointers, so the units must still exist at the same indices
// when the list is loaded. The order c, a, c shows that duplicates survive and nothing is sorted.
TEST_F(RegistrySave, ObjectListsRoundTripInOrder) {
    RegUnit a(3001, 0, 0), b(1023, 0, 0), c(3108, 0, 0);
    AddDeAttackRegion(&c);
    AddDeAttackRegion(&a);
    AddDeAttackRegion(&c);
    Save(SLDeAttackRegions);
    EXPECT_EQ(Saved_Bytes(),
              (ObjectListRecord{{c.InstanceIndex(), a.InstanceIndex(), c.InstanceIndex()}}).str());
    DeAttack_FreeAll();
    ASSERT_EQ(Load(SLDeAttackRegions), 1);
    EXPECT_EQ(DeAttackCount, 3);
    EXPECT_EQ(Objects(DeAttackHead), (std::vector<K2Object*>{&c, &a, &c}));

    AddDeStealthUnit(&c);
    AddDeStealthUnit(&b);
    Save(SLDeStealthUnits);
    EXPECT_EQ(Saved_Bytes(), (ObjectListRecord{{c.InstanceIndex(), b.InstanceIndex()}}).str());
    DeStealth_FreeAll();
    // Forgets the references taken by the adds above, so that the check below sees those of the
    // load alone.
    g_added.clear();
    ASSERT_EQ(Load(SLDeStealthUnits), 1);
    EXPECT_EQ(DeStealthCount, 2);
    EXPECT_EQ(Objects(DeStealthHead), (std::vector<K2Object*>{&c, &b}));
    EXPECT_TRUE(g_added.empty()) << "loading takes no reference";
}

// The record writes 0 for a node without a spotter, so a real spotter at instance index 0 can't be
// told from none: team 3 is saved as {a, 0} and comes back with a null spotter.
TEST_F(RegistrySave, SDIRoundTripLosesOnlyASpotterAtIndexZero) {
    RegUnit zero(1050, 0, 0, 3);
    // The case depends on this unit being created first; the assert stops the test if it got
    // another index.
    ASSERT_EQ(zero.InstanceIndex(), 0);
    RegUnit spotter(1050, 0, 0, 6);
    SDIStandIn a(3), b(6), c(6), d(8);
    for (SDIStandIn* u : {&a, &b, &c, &d}) RegisterSDI(u);
    ASSERT_EQ(SDI_AssignTarget(3, &zero), 1);
    ASSERT_EQ(SDI_AssignTarget(6, &spotter), 1);
    Save(SDI_DoSL);
    SDIRegistryRecord expected;
    expected.teams[3] = {{a.InstanceIndex(), 0}};
    // The target of team 6 went to its first node, b, and c stayed without one. Nodes keep their
    // registration order within a team.
    expected.teams[6] = {{b.InstanceIndex(), spotter.InstanceIndex()}, {c.InstanceIndex(), 0}};
    expected.teams[8] = {{d.InstanceIndex(), 0}};
    EXPECT_EQ(Saved_Bytes(), expected.str());

    SDI_FreeAll();
    g_added.clear();
    ASSERT_EQ(Load(SDI_DoSL), 1);
    EXPECT_TRUE(g_added.empty());
    EXPECT_EQ(SDICount[3], 1);
    EXPECT_EQ(SDICount[6], 2);
    EXPECT_EQ(SDICount[8], 1);
    EXPECT_EQ(SDIHead[3]->spotter, nullptr) << "a spotter of index 0 loads as none";
    EXPECT_EQ(SDIHead[6]->unit, &b);
    EXPECT_EQ(SDIHead[6]->spotter, &spotter);
    EXPECT_EQ(SDIHead[6]->next->unit, &c);
    EXPECT_EQ(SDIHead[8]->unit, &d);
}

// Each part must check what it reads and return 0. Most SDI rows are right but for one value: s
// belongs to team 2, so filing it under team 3 breaks only the team rule, while p is of team 2 but
// of the wrong kind.
TEST_F(RegistrySave, DamagedPartsFailTheLoad) {
    RegUnit spotter(1050, 0, 0, 2);
    SDIStandIn sdi(2);
    RegUnit plain(1001, 0, 0, 2);
    NotAUnit thing;
    // The optional n replaces the count that would follow from idx, so the two can disagree:
    // list({}, -1) writes a count of -1 and no index.
    auto list = [](std::vector<i32> idx, std::optional<i32> n = {}) {
        return ObjectListRecord{std::move(idx), n}.str();
    };
    // Files a single node under the given team, whatever team the unit itself has.
    auto sdiRecord = [](i32 team, i32 unit, i32 spot) {
        SDIRegistryRecord r;
        r.teams[team] = {{unit, spot}};
        return r.str();
    };
    const i32 s = sdi.InstanceIndex(), p = plain.InstanceIndex(), sp = spotter.InstanceIndex(),
              t = thing.InstanceIndex();
    struct Case {
        const char* name;
        SLFn part;
        std::string bytes;
    } cases[] = {
        {"negative count", SLDeAttackRegions, list({}, -1)},
        {"count past the data", SLDeAttackRegions, list({s}, 2)},
        {"index out of range", SLDeAttackRegions, list({MAX_INSTANCES})},
        {"negative index", SLDeAttackRegions, list({-1})},
        {"empty slot", SLDeAttackRegions, list({77})},
        {"region not of the bullet family", SLDeAttackRegions, list({p})},
        {"no count at all", SLDeStealthUnits, ""},
        {"detector is not a unit", SLDeStealthUnits, list({sp, t})},
        {"short team counts", SDI_DoSL, std::string(17, '\0')},
        {"SDI node of another team", SDI_DoSL, sdiRecord(3, s, 0)},
        {"SDI node not of the SDI kind", SDI_DoSL, sdiRecord(2, p, 0)},
        {"SDI index out of range", SDI_DoSL, sdiRecord(2, 40000, 0)},
        {"spotter in an empty slot", SDI_DoSL, sdiRecord(2, s, 77)},
        {"spotter out of range", SDI_DoSL, sdiRecord(2, s, -5)},
        {"nodes missing", SDI_DoSL, SDIRegistryRecord{{}, {{0, 0, 3}}}.str()},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        EXPECT_EQ(Load(c.part), 0) << c.name;
        // A load may fail after it has read some good entries, as with {sp, t}, where only the
        // second is bad. Emptying the three registries keeps such leftovers out of the next case.
        DeAttack_FreeAll();
        DeStealth_FreeAll();
        SDI_FreeAll();
    }
}

}  // namespace
}  // namespace world_test
