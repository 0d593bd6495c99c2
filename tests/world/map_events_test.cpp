// Map events: areas clipped to the object grid, the table's limit, the
// events posted when a unit enters a covered cell, and the table in a
// saved game.
#include "world/events/map_events.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/save/save_load_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/world/world_fixture.h"
#include "tools/formats/map_events_writer.h"
#include "tools/formats/sav_writer.h"

namespace world_test {
namespace {

// The events are copied here as they are posted, so a test can still read them after the call that
// raised them.
std::vector<GmEvent> g_posted;

// A unit whose pending effects a test sets as a bit mask. Bit 1024 is the one that keeps it from
// raising the events of a cell.
class EventUnit : public TestUnit {
  public:
    using TestUnit::TestUnit;
    i32 TestPendingEffect(i32 bit) override { return pending & bit; }
    i32 pending = 0;
};

// Anything but a unit passes the cells without a word.
class Prop final : public TestUnit {
  public:
    using TestUnit::TestUnit;
    i32 IsUnit() override { return 0; }
};

class MapEvents : public WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        g_posted.clear();
        Install_Map_Event_Hooks();
        // Set after the event hooks are installed, so the recording hook is the one in force.
        World_Hooks.PostGmEvent = [](const GmEvent* e) { g_posted.push_back(*e); };
        Build_Terrain(8, 8, {});
        m = Make_Map(8, 8);  // object grid 8 x 4
        ownerUnit = std::make_unique<EventUnit>(1001, 10, 10);
        visitorUnit = std::make_unique<EventUnit>(1002, 20, 20);
    }
    void TearDown() override {
        // The units go first, while the world of the base fixture still stands.
        ownerUnit.reset();
        visitorUnit.reset();
        WorldEnv::TearDown();
    }
    // A kind 7 area of the team's value for the unit.
    i32 Area(K2Object& unit, i32 c0, i32 r0, i32 c1, i32 r1, i32 value = 3) {
        // Both corners are object cells and belong to the area. The result is the slot needed to
        // end the area, or a negative number when it is refused.
        return Map_RegisterUnitEvent(&unit, Pack_XY(c0, r0), Pack_XY(c1, r1), value);
    }
    // The unit enters object cell (c, r) and leaves it again.
    static std::vector<GmEvent> Enter(K2Object& unit, i32 c, i32 r) {
        // Clearing first limits the result to this entry. Taking the unit out again lets the same
        // unit enter a cell as often as a test likes.
        g_posted.clear();
        CurrentMap->InsertObject(c, r, &unit, 0);
        CurrentMap->RemoveObject(c, r, &unit);
        return g_posted;
    }
    static std::vector<i32> Values(const std::vector<GmEvent>& events) {
        std::vector<i32> out;
        for (const GmEvent& e : events) out.push_back(e.value);
        return out;
    }
    Map* m = nullptr;
    std::unique_ptr<EventUnit> ownerUnit;
    std::unique_ptr<EventUnit> visitorUnit;
    // Registered areas belong to the owner; the visitor walks in.
    EventUnit& owner() { return *ownerUnit; }
    EventUnit& visitor() { return *visitorUnit; }
};

TEST_F(MapEvents, AreasAreClippedToTheGrid) {
    struct Case {
        i32 c0, r0, c1, r1;
        bool taken;
        u32 ul, lr;
    };
    // On the 8 x 4 grid the first two areas lie wholly outside, the third has its left column
    // right of its right one, and the last two are cut: (6, 2)-(9, 9) becomes (6, 2)-(7, 3).
    const Case cases[] = {
        {-1, -1, -1, -1, false, 0, 0},
        {8, 0, 9, 1, false, 0, 0},
        {3, 2, 2, 2, false, 0, 0},
        {-2, -2, 1, 1, true, Pack_XY(0, 0), Pack_XY(1, 1)},
        {6, 2, 9, 9, true, Pack_XY(6, 2), Pack_XY(7, 3)},
    };
    for (const Case& c : cases) {
        const i32 slot = Area(owner(), c.c0, c.r0, c.c1, c.r1);
        ASSERT_EQ(slot >= 0, c.taken) << c.c0 << "," << c.r0;
        if (!c.taken) continue;
        const MapEventRegion& region = Map_Event_Regions[slot];
        EXPECT_EQ(static_cast<u32>(region.topLeft), c.ul);
        EXPECT_EQ(static_cast<u32>(region.bottomRight), c.lr);
        EXPECT_EQ(region.event->kind, GM_EVENT_UNIT_AREA);
        EXPECT_EQ(region.event->unit, owner().InstanceIndex());
        // The event carries the lower right corner after clipping, (7, 3) in the last case.
        EXPECT_EQ(Pack_XY(region.event->column, region.event->row), c.lr);
        // The sum over the whole grid must equal the clipped area, 2 x 2 = 4 in the last case, so
        // cells outside it may not be counted.
        i32 covered = 0;
        for (i32 col = 0; col < 8; ++col)
            for (i32 row = 0; row < 4; ++row) covered += m->Cell(col, row)->eventCount;
        const i32 w = Packed_X(c.lr) - Packed_X(c.ul) + 1;
        const i32 h = Packed_Y(c.lr) - Packed_Y(c.ul) + 1;
        EXPECT_EQ(covered, w * h);
        // Ending the area empties the counts, on which the next case's sum depends.
        EXPECT_EQ(Map_UnregisterEvent(slot), 1);
    }
    EXPECT_EQ(Map_UnregisterEvent(-1), 0);
    EXPECT_EQ(Map_UnregisterEvent(0), 0);  // no longer in use
}

TEST_F(MapEvents, TableHoldsTwoThousandAreasOnOneCell) {
    // The lowest free slot is taken each time, so area k gets slot k and also carries k as its
    // value.
    for (i32 k = 0; k < MAP_EVENT_SLOTS; ++k) ASSERT_EQ(Area(owner(), 2, 1, 2, 1, k), k);
    EXPECT_EQ(Area(owner(), 0, 0, 0, 0), -1);
    EXPECT_EQ(m->Cell(2, 1)->eventCount, MAP_EVENT_SLOTS);
    const std::vector<GmEvent> posted = Enter(visitor(), 2, 1);
    ASSERT_EQ(posted.size(), static_cast<std::size_t>(MAP_EVENT_SLOTS));
    // Events are posted from the newest area to the oldest, so the values run down to 0.
    EXPECT_EQ(posted.front().value, MAP_EVENT_SLOTS - 1);
    EXPECT_EQ(posted.back().value, 0);
    // A freed slot is the next one taken.
    EXPECT_EQ(Map_UnregisterEvent(5), 1);
    EXPECT_EQ(Area(owner(), 0, 0, 0, 0), 5);
}

TEST_F(MapEvents, EnteringACoveredCellPostsItsEvents) {
    const i32 first = Area(owner(), 1, 1, 3, 2, 10);
    const i32 second = Area(owner(), 2, 1, 2, 1, 20);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    std::vector<GmEvent> posted = Enter(visitor(), 2, 1);
    // Both areas cover (2, 1), and the one registered later comes first. Cell (3, 2) below is in
    // the first area only, and column 4 is in neither.
    EXPECT_EQ(Values(posted), (std::vector<i32>{20, 10}));
    for (const GmEvent& e : posted) {
        // In a posted event, unit is the owner of the area and other is the one that walked in.
        EXPECT_EQ(e.other, visitor().InstanceIndex());
        EXPECT_EQ(e.unit, owner().InstanceIndex());
    }
    EXPECT_EQ(Values(Enter(visitor(), 3, 2)), (std::vector<i32>{10}));
    EXPECT_TRUE(Enter(visitor(), 4, 2).empty());
    visitor().pending = 1024;
    EXPECT_TRUE(Enter(visitor(), 2, 1).empty());
    visitor().pending = 0;
    Prop prop(1003, 150, 80);
    EXPECT_TRUE(Enter(prop, 2, 1).empty());
    EXPECT_EQ(Map_UnregisterEvent(second), 1);
    // The ended area was at the head of the cell's list, and the older one behind it must still be
    // found.
    EXPECT_EQ(Values(Enter(visitor(), 2, 1)), (std::vector<i32>{10}));
    EXPECT_EQ(m->Cell(2, 1)->eventCount, 1);
    EXPECT_EQ(Map_UnregisterEvent(first), 1);
    EXPECT_EQ(m->Cell(2, 1)->events, nullptr);
}

// Listeners that end or add areas on the cell being posted: each area still
// covering the cell when its turn comes is posted once, an ended one never,
// and one added during the post waits for the next entry.
TEST_F(MapEvents, ListenersMayEndAndAddAreasOfTheCellDuringThePost) {
    static i32 g_slots[3];
    static i32 g_added;
    using Self = std::remove_pointer_t<decltype(this)>;
    // The listeners are plain function pointers and can't capture, so they reach the test through
    // statics. The pointer has the test's own type because Area and owner are protected and can't
    // be called here through a MapEvents pointer.
    static Self* g_test;
    g_test = this;
    struct Case {
        const char* what;
        void (*onPost)(const GmEvent& e);
        std::vector<i32> posted, next;
    };
    const Case cases[] = {
        {"the first ends the next",
         [](const GmEvent& e) {
             // Slot index 1 holds value 20, the next in line while 30 is being posted. It has to
             // drop out, and the post must still go on to 10.
             if (e.value == 30) Map_UnregisterEvent(g_slots[1]);
         },
         {30, 10},
         {30, 10}},
        {"the first ends itself and the next",
         [](const GmEvent& e) {
             if (e.value != 30) return;
             // The area being posted ends itself and its successor, so the walk can rely on
             // neither of them to find 10.
             Map_UnregisterEvent(g_slots[2]);
             Map_UnregisterEvent(g_slots[1]);
         },
         {30, 10},
         {10}},
        {"the middle one ends the last",
         [](const GmEvent& e) {
             if (e.value == 20) Map_UnregisterEvent(g_slots[0]);
         },
         {30, 20},
         {30, 20}},
        {"the first ends all and adds one",
         [](const GmEvent& e) {
             if (e.value != 30) return;
             for (i32 slot : g_slots) Map_UnregisterEvent(slot);
             // Value 40 covers the entered cell but appears only at the next entry, even though
             // three slots have just been freed.
             g_added = g_test->Area(g_test->owner(), 2, 1, 2, 1, 40);
         },
         {30},
         {40}},
    };
    for (const Case& c : cases) {
        // The areas get the values 10, 20 and 30 and reach to columns 2, 3 and 4, so all of them
        // cover (2, 1) and are posted as 30, 20, 10.
        for (i32 k = 0; k < 3; ++k) g_slots[k] = Area(owner(), 1, 1, 2 + k, 1, 10 * (k + 1));
        g_added = -1;
        static void (*onPost)(const GmEvent&);
        // Assigned apart from the declaration, since a static's initializer would run once and
        // keep the first case's listener.
        onPost = c.onPost;
        World_Hooks.PostGmEvent = [](const GmEvent* e) {
            g_posted.push_back(*e);
            onPost(*e);
        };
        EXPECT_EQ(Values(Enter(visitor(), 2, 1)), c.posted) << c.what;
        // The plain recorder returns before the second entry, which then shows only what the
        // listener left behind.
        World_Hooks.PostGmEvent = [](const GmEvent* e) { g_posted.push_back(*e); };
        EXPECT_EQ(Values(Enter(visitor(), 2, 1)), c.next) << c.what;
        // Some of these slots have already ended and g_added may still be -1. Ending such a slot
        // just returns 0.
        for (i32 slot : g_slots) Map_UnregisterEvent(slot);
        Map_UnregisterEvent(g_added);
        EXPECT_EQ(m->Cell(2, 1)->events, nullptr) << c.what;
    }
}

class MapEventSave : public MapEvents {
  protected:
    void Save() {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("GAME"), 1);
        ASSERT_EQ(s.BeginBlock(1000), 1);
        // The same function writes or reads the table, depending on how the manager was opened.
        ASSERT_EQ(SLGameMapVar(&s), 1);
        ASSERT_EQ(s.EndBlock(), 1);
        s.Close();
    }
    // The end of the battle, a fresh map, then the table's load.
    i32 Load() {
        // The old map must be gone and CurrentMap cleared before a new one is made. m is set again
        // because it pointed to the deleted map.
        delete CurrentMap;
        CurrentMap = nullptr;
        PathMap_Destroy();
        m = Make_Map(8, 8);
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load("GAME"), 1);
        EXPECT_EQ(s.GotoBlock(1000), 1);
        return SLGameMapVar(&s);
    }
    static std::string File() { return Whole_File("GAME.SAV"); }
    static void Write(const std::string& bytes) {
        std::ofstream("GAME.SAV", std::ios::binary | std::ios::trunc) << bytes;
    }
    // Where the saved event with the value starts in the file.
    static std::size_t Event_At(const std::string& file, i32 value) {
        // A saved event starts with its kind and value, so these 8 bytes find it. The result is
        // npos when there is no such event, and callers check for that before adding an offset.
        const i32 head[2] = {GM_EVENT_UNIT_AREA, value};
        return file.find(std::string(reinterpret_cast<const char*>(head), sizeof head));
    }
    TempDir dir{true};
};

TEST_F(MapEventSave, RoundTripKeepsSlotsRectanglesAndOrder) {
    ASSERT_EQ(Area(owner(), 0, 0, 0, 0, 0x5101), 0);
    ASSERT_EQ(Area(owner(), 1, 1, 3, 2, 0x5102), 1);
    ASSERT_EQ(Area(owner(), -1, 1, 2, 1, 0x5103), 2);
    // Leaves a gap at slot 0, which the load must keep instead of moving the other areas down.
    ASSERT_EQ(Map_UnregisterEvent(0), 1);
    Save();
    // Each of the 1 x 3 area's entries: its slot, then the fixed placeholder.
    const std::string file = File();
    const std::size_t at = Event_At(file, 0x5103);
    ASSERT_NE(at, std::string::npos);
    for (i32 k = 0; k < 3; ++k) {
        // Both start with values other than the expected ones, so the checks can't pass on the
        // initial values. An entry takes 6 bytes after the 28 of the event: for k = 1 the slot is
        // at 34 and the link at 36.
        i16 slot = -1;
        u32 link = 1;
        std::memcpy(&slot, file.data() + at + 28 + 6 * k, 2);
        std::memcpy(&link, file.data() + at + 28 + 6 * k + 2, 4);
        EXPECT_EQ(slot, 2);
        EXPECT_EQ(link, 0u);
    }
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(Map_Event_Regions[0].used, 0);
    EXPECT_EQ(static_cast<u32>(Map_Event_Regions[1].topLeft), Pack_XY(1, 1));
    EXPECT_EQ(static_cast<u32>(Map_Event_Regions[1].bottomRight), Pack_XY(3, 2));
    EXPECT_EQ(static_cast<u32>(Map_Event_Regions[2].topLeft), Pack_XY(0, 1));
    EXPECT_EQ(Map_Event_Regions[2].event->unit, owner().InstanceIndex());
    EXPECT_EQ(Values(Enter(visitor(), 2, 1)), (std::vector<i32>{0x5103, 0x5102}));
    EXPECT_EQ(Values(Enter(visitor(), 3, 2)), (std::vector<i32>{0x5102}));
    EXPECT_TRUE(Enter(visitor(), 0, 0).empty());
    // Cell (1, 1) lies in both areas: columns 1 to 3 of slot 1 and, after clipping, columns 0 to 2
    // of slot 2.
    EXPECT_EQ(m->Cell(1, 1)->eventCount, 2);
    // Ending a loaded area shows that the cells' lists were rebuilt well enough to take entries
    // out again.
    EXPECT_EQ(Map_UnregisterEvent(1), 1);
    EXPECT_EQ(Values(Enter(visitor(), 2, 1)), (std::vector<i32>{0x5103}));
}

// A damaged record fails the load and leaves its slot unused.
TEST_F(MapEventSave, DamagedRecordsFailTheLoad) {
    struct Case {
        const char* name;
        i32 offset;  // from the event's start
        std::string bytes;
    };
    const i16 off = 9;
    const i16 other = 3;
    // The corners are 2-byte numbers just before the event: left at -8, top at -6, right at -4,
    // bottom at -2. The area is (1, 1)-(2, 2), so a left of 3 crosses the right of 2. Offset 28 +
    // 6 is the slot of the second entry, which should be 0.
    const Case cases[] = {
        {"bottom-right column beyond the grid", -4,
         std::string(reinterpret_cast<const char*>(&off), 2)},
        {"top-left row below 0", -6, "\xFF\xFF"},
        {"corners crossed", -8, "\x03\x00"},
        {"an entry of another slot", 28 + 6, std::string(reinterpret_cast<const char*>(&other), 2)},
    };
    ASSERT_EQ(Area(owner(), 1, 1, 2, 2, 0x5201), 0);
    Save();
    const std::string saved = File();
    const std::size_t at = Event_At(saved, 0x5201);
    ASSERT_NE(at, std::string::npos);
    for (const Case& c : cases) {
        // Each case damages a fresh copy of the good file, so the faults don't add up.
        std::string bytes = saved;
        bytes.replace(at + c.offset, c.bytes.size(), c.bytes);
        Write(bytes);
        EXPECT_EQ(Load(), 0) << c.name;
        EXPECT_EQ(Map_Event_Regions[0].used, 0) << c.name;
        for (i32 col = 0; col < 8; ++col)
            for (i32 row = 0; row < 4; ++row) EXPECT_EQ(m->Cell(col, row)->eventCount, 0);
    }
}

// Tables written field by field: overlapping areas load into their slots,
// an area with a wrong rectangle or entry fails the load.
TEST_F(MapEventSave, WrittenTablesLoadOrFail) {
    using Area = MapEventsWriter::Area;
    // The 7, 3 near the end of the event repeats the lower right corner, as in an event made by
    // registering an area.
    const Area wide{0, 0, 7, 3, {7, 0x61, 0, -1, 7, 3, 0}};
    const Area small{2, 1, 2, 1, {7, 0x62, 0, -1, 2, 1, 0}};
    struct Case {
        const char* name;
        MapEventsWriter table;
        i32 loads;
        std::vector<i32> posted;  // entering cell (2, 1)
    };
    Area past = small;
    // The grid has rows 0 to 3, so 4 is the first row past it.
    past.bottom = 4;
    Area foreign = small;
    foreign.entrySlot = 1998;
    const Case cases[] = {
        {"empty", MapEventsWriter(), 1, {}},
        {"overlapping", MapEventsWriter().area(0, wide).area(1999, small), 1, {0x62, 0x61}},
        // The records before the bad one stay until the failed load's reset.
        {"row past the grid", MapEventsWriter().area(0, wide).area(7, past), 0, {0x61}},
        {"entry of another slot", MapEventsWriter().area(3, foreign), 0, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SavWriter().block(1000, c.table.str()).save("GAME.SAV"));
        EXPECT_EQ(Load(), c.loads) << c.name;
        EXPECT_EQ(Values(Enter(visitor(), 2, 1)), c.posted) << c.name;
        // Drops what the load put into the table, including records read before a bad one, so the
        // next case starts empty.
        Map_Events_Release();
    }
}

// A wrong check byte is a damaged save: refused, without a stop.
TEST_F(MapEventSave, WrongCheckByteFailsTheLoad) {
    ASSERT_EQ(Area(owner(), 1, 1, 1, 1), 0);
    Save();
    std::string bytes = File();
    // The check byte, slot 0 present, its used byte.
    const std::size_t at = bytes.find(std::string("\x69\x01\x00\x00\x00\x01", 6));
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 106;
    Write(bytes);
    // Starts at -1 so that a load cut short by a fatal stop differs from one that returned 0.
    i32 loaded = -1;
    EXPECT_EQ(Fatal_Of([&] { loaded = Load(); }).code, 0);
    EXPECT_EQ(loaded, 0);
}

}  // namespace
}  // namespace world_test
