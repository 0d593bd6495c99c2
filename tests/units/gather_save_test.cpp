// The saved parts of workers and resource sites against the save writer:
// each loads at its field offsets and saves back to the same bytes, the
// food job's deadline comes back as 0, and references a site or job cannot
// hold (a slot naming no unit, more docked than slots, a count that is not
// the filled slots, a covered site that is no KI site or deposit, a job of
// another worker, an unknown work kind) fail the load without a fatal stop.
#include <string>
#include <vector>

#include "core/save/save_load_manager.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"
#include "tests/units/order_fixture.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/gather_save_record.h"
#include "tools/records/unit_save_record.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker.h"

namespace order_test {
namespace {

constexpr u32 GATHER_BLOCK = 1000;

// Moves one unit block through real save files in a temporary directory, in either direction.
// Save_Block returns a unit's block as bare bytes and Load_Block takes bytes of the same form, so
// a record built by Block, a loaded object and its saved copy can be compared as plain strings.
class GatherSave : public OrderEnv {
  public:
    std::string Save_Block(Unit& u) const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("UNIT").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(GATHER_BLOCK), 1);
        EXPECT_EQ(u.SL(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        const std::string file = dir.read("UNIT.SAV");
        // The entry's first four bytes are not part of what the unit wrote. They are cut off here
        // because SavWriter adds them itself when Load_Block wraps a block, and without the cut
        // the result would not equal Block().
        SavEntry e = Sav_Read_Entry(file, GATHER_BLOCK);
        return file.substr(e.offset + 4, e.length - 4);
    }
    i32 Load_Block(Unit& u, const std::string& block) const {
        EXPECT_TRUE(SavWriter().block(GATHER_BLOCK, block).save(dir.file("LOAD.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("LOAD").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(GATHER_BLOCK), 1);
        // The result goes back unchecked, because the tests of bad references need to see the 0 of
        // a refused load.
        return u.SL(&s);
    }
    // The unit block of a loaded object of the class, with its own part.
    static std::string Block(const std::string& classPart) {
        // The unit part stays the same for each class, with SOLDIER as both the id and its copy,
        // so the loads differ in the class part alone.
        UnitSaveRecord r;
        r.base.id = SOLDIER;
        r.kindCopy = SOLDIER;
        r.classPart = classPart;
        return r.str();
    }
    // Loads into a fresh object of the class, which stays out of the table.
    template <class T>
    i32 Load_Fresh(const std::string& classPart, T** out = nullptr) {
        auto* u = new T();
        // Recorded before the load runs, so TearDown also frees an object whose load was refused
        // or stopped by a fatal report.
        loaded.push_back(u);
        i32 result = 0;
        // Each load in these tests passes through this check: a refused block must come back as
        // result 0 and never as a fatal stop.
        EXPECT_EQ(Fatal_Of([&] { result = Load_Block(*u, Block(classPart)); }), 0);
        if (out) *out = u;
        return result;
    }
    // A form of Load_Fresh with the single parameter that the case table's member pointer needs. A
    // default argument is not part of a function's type, so Load_Fresh itself would not fit there.
    template <class T>
    i32 Load_As(const std::string& classPart) {
        return Load_Fresh<T>(classPart);
    }
    void TearDown() override {
        // The units are deleted while the environment is still up, so their destructors run before
        // OrderEnv takes it down.
        for (Unit* u : loaded) delete u;
        OrderEnv::TearDown();
    }

    std::vector<Unit*> loaded;
    TempDir dir{true};
};

// The other tests use these records as the reference layout, so their lengths are pinned on their
// own. A field added or widened in a record would move whatever follows it, and this test then
// names the part that changed.
TEST_F(GatherSave, PartsHaveTheirSizes) {
    EXPECT_EQ(OreJobRecord().str().size(), 20u);
    EXPECT_EQ(KiJobRecord().str().size(), 20u);
    EXPECT_EQ(FoodJobRecord().str().size(), 13u);
    EXPECT_EQ(OrePlaceRecord().str().size(), 9u);
    EXPECT_EQ(OreRecord().str().size(), 88u);
    EXPECT_EQ(KiOreRecord().str().size(), 93u);
    EXPECT_EQ(VillageRecord().str().size(), 2u);
    EXPECT_EQ(CmdCenterRecord().str().size(), 49u);
}

TEST_F(GatherSave, AWorkerLoadsItsAmountsAndJobsAndSavesTheSameBytes) {
    WorkerPartRecord w;
    w.workKind = WORK_KI;
    w.ore = 3;
    w.ki = 8;
    w.food = 600;
    w.oreSite = 12;
    // The fourth value, 140, is the deadline that GetOreJob()->GetDeadline() must return below.
    w.oreJob = {-1, 3, 2, 140, 1, 0, 0, 0};
    w.kiJob.state = 2;
    w.kiJob.facing = 1;
    // Four different bytes, so a deadline read at a shifted offset or in the wrong byte order
    // cannot give the same number.
    w.kiJob.deadline = 0x01020304;
    w.kiJob.facingDropOff = 1;
    // The second value is the state, read back as 3 below.
    w.foodJob = {-1, 3, 2, 1};
    // The ki job's facing flag comes before its deadline.
    EXPECT_EQ(static_cast<u8>(w.kiJob.str()[12]), 1);
    // The lowest byte of 0x01020304 is 4 and is stored first, so the deadline begins at byte 13,
    // straight after the one-byte flag and with no padding between them.
    EXPECT_EQ(static_cast<u8>(w.kiJob.str()[13]), 4);
    Worker* worker = nullptr;
    ASSERT_EQ(Load_Fresh(w.str(), &worker), 1);
    EXPECT_EQ(worker->GetResourceTotal(), WORK_KI);
    EXPECT_EQ(worker->GetResource1(), 3);
    EXPECT_EQ(worker->GetResource2(), 8);
    EXPECT_EQ(worker->GetResource3(), 600);
    EXPECT_EQ(worker->GetOreSiteIndex(), 12);
    EXPECT_EQ(worker->GetOreJob()->GetDeadline(), 140u);
    EXPECT_EQ(worker->GetKiJob()->GetDeadline(), 0x01020304u);
    EXPECT_EQ(worker->GetKiJob()->GetState(), 2);
    EXPECT_EQ(worker->GetFoodJob()->GetState(), 3);
    EXPECT_EQ(worker->GetFoodJob()->GetDeadline(), 0u);
    // The getters above cover single fields. Comparing the whole block also catches a field that
    // was loaded but not written back, and any change to the unit part in front of the worker's
    // own.
    const std::string again = Save_Block(*worker);
    EXPECT_EQ(again, Block(w.str()));
    // One letter goes in front of the block in each kept seed: W for the worker, and K, O, V, C
    // and P for the classes of the next test.
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "worker", "W" + again));
}

TEST_F(GatherSave, SitesLoadTheirFieldsAndSaveTheSameBytes) {
    // Slots and links are saved as instance indexes, so the units they name have to exist before
    // the blocks are loaded.
    auto* docked = new TestUnit(SOLDIER);
    auto* covered = new KiOre(SOLDIER);

    KiOreRecord k;
    k.amount = 50;
    k.capacity = 2000;
    k.covered = 1;
    // The count has to agree with the filled slots, here one. Slot 3 is used with slots 0 to 2
    // left empty, so the test also shows that gaps are accepted and that saving keeps a worker in
    // its own slot.
    k.docked = 1;
    k.slots[3] = docked->InstanceIndex();
    KiOre* site = nullptr;
    ASSERT_EQ(Load_Fresh(k.str(), &site), 1);
    EXPECT_EQ(site->GetResource2(), 50);
    EXPECT_EQ(site->GetKiCapacity(), 2000);
    EXPECT_EQ(site->GetDockState(), 1);
    EXPECT_EQ(site->GetMark(), 1);
    EXPECT_EQ(Save_Block(*site), Block(k.str()));
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "ki_site_docked", "K" + Block(k.str())));

    OreRecord o;
    o.coveredSite = covered->InstanceIndex();
    Ore* building = nullptr;
    ASSERT_EQ(Load_Fresh(o.str(), &building), 1);
    // The index from the block has become a pointer to the very object it named. A KiOre is
    // accepted here, while the next test offers a plain unit and is refused.
    EXPECT_EQ(building->CoveredSite(), covered);
    EXPECT_EQ(Save_Block(*building), Block(o.str()));
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "ore_building", "O" + Block(o.str())));

    OrePlaceRecord p{1234, 4000, 1};
    OrePlace* store = nullptr;
    ASSERT_EQ(Load_Fresh(p.str(), &store), 1);
    EXPECT_EQ(store->GetResource1(), 1234);
    EXPECT_EQ(Save_Block(*store), Block(p.str()));

    // The village record holds its link in 16 bits, hence the narrowing of the index.
    VillageRecord v{static_cast<i16>(docked->InstanceIndex())};
    Village* village = nullptr;
    ASSERT_EQ(Load_Fresh(v.str(), &village), 1);
    EXPECT_EQ(village->GetLinkedWorker(), docked->InstanceIndex());
    EXPECT_EQ(Save_Block(*village), Block(v.str()));
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "village", "V" + Block(v.str())));

    CmdCenterRecord c;
    c.revealTarget = 5;
    c.revealCounts[8] = 3;
    CmdCenter* centre = nullptr;
    ASSERT_EQ(Load_Fresh(c.str(), &centre), 1);
    // No field of the centre is read through a getter. The equal bytes alone show that the reveal
    // target and the count at index 8 survived the round trip.
    EXPECT_EQ(Save_Block(*centre), Block(c.str()));
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "centre", "C" + Block(c.str())));
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "ore_place", "P" + Block(p.str())));
}

TEST_F(GatherSave, ReferencesASiteOrJobCannotHoldFailTheLoad) {
    auto* plain = new TestUnit(SOLDIER);
    // A valid index of a unit that is neither a KI site nor a deposit. It serves where the index
    // itself must be good and something else is wrong: a wrong class, a repeated worker or a wrong
    // count.
    const i32 unit = plain->InstanceIndex();
    struct Case {
        const char* what;
        std::string part;
        i32 (GatherSave::*load)(const std::string&);
    };
    // These three helpers start from a record's default values and apply one change, so a case
    // spells out just the values that make it bad.
    auto ki = [](auto change) {
        KiOreRecord r;
        change(r);
        return r.str();
    };
    auto ore = [](auto change) {
        OreRecord r;
        change(r);
        return r.str();
    };
    auto worker = [](auto change) {
        WorkerPartRecord r;
        change(r);
        return r.str();
    };
    // In the two cases of a repeated worker the count is 2 and two slots are filled, so the count
    // rule holds and the repetition is what must be refused. The short worker part is cut to 40
    // bytes, while its three jobs alone take 20 + 20 + 13 = 53, so the load runs out of data
    // inside the part.
    const Case cases[] = {
        {"a slot naming an empty index",
         ki([](KiOreRecord& r) { r.docked = 1, r.slots[0] = 3000; }), &GatherSave::Load_As<KiOre>},
        {"a slot outside the table", ki([](KiOreRecord& r) { r.docked = 1, r.slots[0] = 1 << 30; }),
         &GatherSave::Load_As<KiOre>},
        {"more docked than slots", ki([](KiOreRecord& r) { r.docked = 21; }),
         &GatherSave::Load_As<KiOre>},
        {"a negative count", ki([](KiOreRecord& r) { r.docked = -1; }),
         &GatherSave::Load_As<KiOre>},
        {"a count that is not the filled slots",
         ki([&](KiOreRecord& r) { r.docked = 2, r.slots[0] = unit; }), &GatherSave::Load_As<KiOre>},
        {"a worker docked in two slots",
         ki([&](KiOreRecord& r) { r.docked = 2, r.slots[0] = r.slots[5] = unit; }),
         &GatherSave::Load_As<KiOre>},
        {"a worker inside twice",
         ore([&](OreRecord& r) { r.docked = 2, r.slots[1] = r.slots[2] = unit; }),
         &GatherSave::Load_As<Ore>},
        {"a KI site's negative amount", ki([](KiOreRecord& r) { r.amount = -1; }),
         &GatherSave::Load_As<KiOre>},
        {"a store's negative amount", OrePlaceRecord{-20, 4000, 0}.str(),
         &GatherSave::Load_As<OrePlace>},
        {"a village linked to an empty index", VillageRecord{3000}.str(),
         &GatherSave::Load_As<Village>},
        {"a covered site that is no site", ore([&](OreRecord& r) { r.coveredSite = unit; }),
         &GatherSave::Load_As<Ore>},
        {"an ore building with 21 inside", ore([](OreRecord& r) { r.docked = 21; }),
         &GatherSave::Load_As<Ore>},
        {"an unknown work kind", worker([](WorkerPartRecord& r) { r.workKind = 7; }),
         &GatherSave::Load_As<Worker>},
        {"an ore site outside the table", worker([](WorkerPartRecord& r) { r.oreSite = -5; }),
         &GatherSave::Load_As<Worker>},
        {"a job state no job has", worker([](WorkerPartRecord& r) { r.kiJob.state = 9; }),
         &GatherSave::Load_As<Worker>},
        {"a job of another worker", worker([&](WorkerPartRecord& r) { r.foodJob.worker = unit; }),
         &GatherSave::Load_As<Worker>},
        {"a short worker part", worker([](WorkerPartRecord&) {}).substr(0, 40),
         &GatherSave::Load_As<Worker>},
    };
    // EXPECT keeps the loop going after a failure, and the printed text tells which case it was.
    for (const Case& c : cases) EXPECT_EQ((this->*c.load)(c.part), 0) << c.what;
}

}  // namespace
}  // namespace order_test
