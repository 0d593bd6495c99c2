// Packed command lists: the size and bytes of each category against the list
// writer, every carried field back after unpacking, and what unpacking adds:
// the exchange commands of 4006/4007, the patrol ends of 3003, the targets'
// positions of 4013, and always-valid codes without an actor.
#include "control/command/cmd_list.h"

#include <string>
#include <vector>

#include "tests/control/cmd_world.h"
#include "tools/records/command_records.h"

namespace cmd_test {
namespace {

class Packets : public CmdWorld {
  protected:
    // Units of team 0, each at its own x, y and z (unit 2 stands at 80, 76, 2), so a position
    // taken from the wrong unit shows.
    std::vector<OrderedUnit*> Make_Units(i32 n) {
        std::vector<OrderedUnit*> out;
        for (i32 i = 0; i < n; ++i) out.push_back(Add_Unit(0, 40 + 20 * i, 60 + 8 * i, i));
        return out;
    }
    // n commands of one code for the given actors, sharing the rest.
    static std::vector<Cmd> Commands(const Cmd& shared, const std::vector<i32>& actors) {
        std::vector<Cmd> out;
        for (i32 a : actors) {
            Cmd c = shared;
            c.unit = a;
            out.push_back(c);
        }
        return out;
    }
    // Cuts the buffer to the length the packed list itself reports, so comparing strings also
    // compares sizes.
    static std::string Packed(const std::vector<Cmd>& cmds) {
        u8 out[CMD_LIST_ROOM] = {};
        Cmd2CmdList(cmds.data(), out, static_cast<i32>(cmds.size()));
        return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(Cmd_PacketSize(out)));
    }
    static std::vector<Cmd> Unpacked(const std::string& list, i32* result = nullptr) {
        std::vector<Cmd> out(CMD_UNPACK_ROOM);
        // Starts at -1, so that a count never written makes the resize below throw rather than
        // pass for an empty list.
        i32 count = -1;
        i32 r = CmdList2Cmd(out.data(), reinterpret_cast<const u8*>(list.data()),
                            static_cast<i32>(list.size()), &count);
        if (result) *result = r;
        out.resize(static_cast<size_t>(count));
        return out;
    }
};

TEST_F(Packets, EachCategoryPacksToItsWriterBytesAndUnpacksItsFields) {
    std::vector<OrderedUnit*> a = Make_Units(5);
    OrderedUnit* target = Add_Unit(1, 300, 100);
    OrderedUnit* second = Add_Unit(1, 320, 120);
    const i32 t = Index_Of(target);
    const i32 s = Index_Of(second);
    std::vector<i32> five;
    for (OrderedUnit* u : a) five.push_back(Index_Of(u));

    // One row for each category, the thousands of the code. p1 to p3 go in and o1 to o3 must come
    // out; a parameter the category does not carry goes in nonzero and has to return as 0.
    struct Case {
        i32 code;
        i32 p1, p2, p3;  // given
        i32 actor;       // category 11: the 32-bit actor of the tail
        size_t size;
        std::string tail;
        i32 o1, o2, o3;  // carried back
        bool position;   // x, y, z carried
    };
    const i16 X = 100, Y = 50, Z = -3;
    const std::string xyz = Le16(X) + Le16(Y) + Le16(Z);
    // Sizes are 11 bytes of header, 2 for each listed actor and the tail: 2001 takes 11 + 5 * 2 +
    // 6 = 27, and 11006, which has no actor list, 11 + 16 = 27. The actor 70000 would not fit in
    // 16 bits, and the negative values check the sign after unpacking.
    const Case cases[] = {
        {1003, 0x12345678, 5, 6, 0, 21, Le32(0x12345678) + xyz, 0x12345678, 0, 0, true},
        {2001, t, -70000, 6, 0, 27, Le16(t) + Le32(-70000), t, -70000, 0, false},
        {3001, 5, 6, 7, 0, 27, xyz, 0, 0, 0, true},
        {4001, t, 6, 7, 0, 23, Le16(t), t, 0, 0, false},
        {5001, -5, 6, 7, 0, 25, Le32(-5), -5, 0, 0, false},
        {6001, 5, 6, 7, 0, 21, "", 0, 0, 0, false},
        {7001, t, 6, s, 0, 25, Le16(t) + Le16(s), t, 0, s, false},
        {8001, t, 6, 7, 0, 29, Le16(t) + xyz, t, 0, 0, true},
        {9001, 0x7000000, 6, 7, 0, 31, xyz + Le32(0x7000000), 0x7000000, 0, 0, true},
        {10001, 123456, 6, -654321, 0, 29, Le32(123456) + Le32(-654321), 123456, 0, -654321, false},
        {11006, -2, 300, -400, 70000, 27, Le32(70000) + Le16(-2) + Le16(300) + Le16(-400) + xyz, -2,
         300, -400, true},
        {12001, 5, 99999, 7, 0, 31, Le32(99999) + xyz, 0, 99999, 0, true},
    };
    for (const Case& c : cases) {
        const i32 category = c.code / 1000;
        // Categories 1 and 11 pack no actor list: 1 drops the actor and 11 puts a single 32-bit
        // one in the tail. Their count byte still says how many commands to unpack, here three.
        const bool listed = category != 1 && category != 11;
        Cmd shared{};
        shared.delivery = 1;
        shared.executeTick = 77;
        shared.code = c.code;
        shared.team = 1;
        shared.param1 = c.p1;
        shared.param2 = c.p2;
        shared.param3 = c.p3;
        shared.x = X;
        shared.y = Y;
        shared.z = Z;
        std::vector<i32> actors = listed ? five : std::vector<i32>(3, c.actor);
        std::string packed = Packed(Commands(shared, actors));

        CmdListRecord expected;
        expected.n = static_cast<u8>(actors.size());
        expected.issuer = 1;
        expected.tick = 77;
        expected.kind = 1;
        expected.code = c.code;
        if (listed)
            for (i32 i : actors) expected.actors.push_back(static_cast<u16>(i));
        expected.tail = c.tail;
        // The literal size holds the packer and the expected record to a fixed length, even if
        // both changed together.
        EXPECT_EQ(packed.size(), c.size) << c.code;
        EXPECT_EQ(packed, expected.str()) << c.code;

        i32 result = 0;
        std::vector<Cmd> back = Unpacked(packed, &result);
        ASSERT_EQ(result, 1) << c.code;
        ASSERT_EQ(back.size(), actors.size()) << c.code;
        for (size_t i = 0; i < back.size(); ++i) {
            const Cmd& b = back[i];
            EXPECT_EQ(b.delivery, 1) << c.code;
            EXPECT_EQ(b.executeTick, 77) << c.code;
            EXPECT_EQ(b.code, c.code);
            EXPECT_EQ(b.team, 1) << c.code;
            EXPECT_EQ(b.unit, listed ? actors[i] : category == 11 ? c.actor : 0) << c.code;
            EXPECT_EQ(b.param1, c.o1) << c.code;
            EXPECT_EQ(b.param2, c.o2) << c.code;
            EXPECT_EQ(b.param3, c.o3) << c.code;
            EXPECT_EQ(b.x, c.position ? X : 0) << c.code;
            EXPECT_EQ(b.y, c.position ? Y : 0) << c.code;
            EXPECT_EQ(b.z, c.position ? Z : 0) << c.code;
        }
    }
}

TEST_F(Packets, ThirtyTwoActorsWithTheLongestTailMakeTheLargestList) {
    std::vector<OrderedUnit*> a = Make_Units(32);
    std::vector<i32> actors;
    for (OrderedUnit* u : a) actors.push_back(Index_Of(u));
    Cmd shared{};
    shared.code = 9001;
    std::string packed = Packed(Commands(shared, actors));
    // 11 + 32 * 2 + 10 = 85 bytes. Category 11 has a longer tail, 16 bytes, but lists no actors,
    // so it stays smaller.
    EXPECT_EQ(packed.size(), static_cast<size_t>(CMD_LIST_MAX_SIZE));
    EXPECT_EQ(Unpacked(packed).size(), 32u);

    u8 copy[CMD_LIST_ROOM];
    // CopyCmdList is given no length and has to find it from the list; the fill shows a write past
    // the end.
    std::fill(std::begin(copy), std::end(copy), 0xEE);
    CopyCmdList(copy, reinterpret_cast<const u8*>(packed.data()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(copy), packed.size()), packed);
    EXPECT_EQ(copy[CMD_LIST_MAX_SIZE], 0xEE);  // nothing beyond the list
}

// 4006 and 4007 are the two halves of one exchange: unpacking either appends, after the given
// commands, one command of the other code for each actor, with unit and param1 swapped. Three
// actors and one carrier therefore give 3 + 3 commands.
TEST_F(Packets, ATakeOrderTellsEachTargetToTakeItsActor) {
    std::vector<OrderedUnit*> a = Make_Units(3);
    const i32 carrier = Index_Of(Add_Unit(0, 200, 200));
    Cmd shared{};
    shared.code = 4006;
    shared.executeTick = 9;
    shared.team = 0;
    shared.param1 = carrier;
    std::vector<i32> actors{Index_Of(a[0]), Index_Of(a[1]), Index_Of(a[2])};
    std::vector<Cmd> back = Unpacked(Packed(Commands(shared, actors)));
    ASSERT_EQ(back.size(), 6u);
    for (size_t j = 0; j < 3; ++j) {
        const Cmd& added = back[3 + j];
        EXPECT_EQ(added.code, 4007);
        // The three added commands go to the same carrier. The first has the order's own delivery,
        // 0 here and 2 in the case below, while the rest get 1.
        EXPECT_EQ(added.delivery, j == 0 ? 0 : 1);
        EXPECT_EQ(added.unit, carrier);
        EXPECT_EQ(added.param1, actors[j]);
        EXPECT_EQ(added.executeTick, 9);
    }

    shared.code = 4007;
    shared.delivery = 2;
    back = Unpacked(Packed(Commands(shared, {actors[1]})));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].code, 4006);
    EXPECT_EQ(back[1].unit, carrier);
    EXPECT_EQ(back[1].param1, actors[1]);
    EXPECT_EQ(back[1].delivery, 2);
}

std::vector<i32> g_spreadCounts;
// Serves as the destination filter: command i moves 10 * i along x, so 250 becomes 250, 260, 270.
// The recorded count shows how many commands each call was given.
void Spread_By_Ten(Cmd* cmds, i32 n) {
    g_spreadCounts.push_back(n);
    for (i32 i = 0; i < n; ++i) cmds[i].x = static_cast<i16>(cmds[i].x + 10 * i);
}

TEST_F(Packets, APatrolSpreadsAndStartsEachUnitWhereItStands) {
    // The counts are global and outlive a test, so they are cleared here; the hook itself is reset
    // by the fixture.
    g_spreadCounts.clear();
    Cmd_List_Hooks.filterDestination = Spread_By_Ten;
    std::vector<OrderedUnit*> a = Make_Units(3);
    Cmd shared{};
    shared.code = 3003;
    shared.x = 250;
    shared.y = 120;
    std::vector<i32> actors{Index_Of(a[0]), Index_Of(a[1]), Index_Of(a[2])};
    std::vector<Cmd> back = Unpacked(Packed(Commands(shared, actors)));
    ASSERT_EQ(back.size(), 3u);
    // One call with the whole group, not one for each unit.
    EXPECT_EQ(g_spreadCounts, std::vector<i32>{3});
    for (size_t i = 0; i < 3; ++i) {
        // The parameters take the unit's own position as one end of the patrol, while x and y hold
        // the other end, after the filter.
        i16 at[3];
        a[i]->GetPosition(at);
        EXPECT_EQ(back[i].param1, at[0]);
        EXPECT_EQ(back[i].param2, at[1]);
        EXPECT_EQ(back[i].param3, at[2]);
        EXPECT_EQ(back[i].x, 250 + 10 * static_cast<i32>(i));
        EXPECT_EQ(back[i].y, 120);
    }
}

TEST_F(Packets, FollowingATargetAimsAtItsPosition) {
    g_spreadCounts.clear();
    Cmd_List_Hooks.filterDestination = Spread_By_Ten;
    std::vector<OrderedUnit*> a = Make_Units(2);
    OrderedUnit* target = Add_Unit(1, 300, 100, 5);
    Cmd shared{};
    shared.code = 4013;
    shared.param1 = Index_Of(target);
    std::vector<Cmd> back = Unpacked(Packed(Commands(shared, {Index_Of(a[0]), Index_Of(a[1])})));
    ASSERT_EQ(back.size(), 2u);
    // The order was packed with x = 0. The target's 300 is filled in first and the filter runs
    // after it, or the second unit would not get 310.
    EXPECT_EQ(back[0].x, 300);
    EXPECT_EQ(back[1].x, 310);
    EXPECT_EQ(back[1].y, 100);
    EXPECT_EQ(back[1].z, 5);
}

TEST_F(Packets, ADuelRequestUnpacksWithoutAnActorObject) {
    CmdListRecord r;
    r.n = 1;
    r.issuer = 0;
    r.code = 11001;
    // Actor 1 in 32 bits, then the three 16-bit parameters and the position.
    r.tail = Le32(1) + Le16(7) + Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le16(0);
    // The case means nothing unless index 1 is empty.
    ASSERT_EQ(Index2Ptr(1), nullptr);
    i32 result = 0;
    std::vector<Cmd> back = Unpacked(r.str(), &result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].unit, 1);
    EXPECT_EQ(back[0].param1, 7);
}

TEST_F(Packets, AMissingActorOrTargetMakesTheListInvalid) {
    std::vector<OrderedUnit*> a = Make_Units(2);
    Cmd c{};
    c.code = 2001;
    c.unit = Index_Of(a[0]);
    c.param1 = Index_Of(a[1]);
    EXPECT_EQ(IsCmdListInvalid(&c, 1), 0);
    c.param1 = 200;
    EXPECT_EQ(IsCmdListInvalid(&c, 1), 1);
    // param1 is still 200, but code 6001 carries no parameters, so the missing actor is what
    // counts.
    c.code = 6001;
    c.unit = 200;
    EXPECT_EQ(IsCmdListInvalid(&c, 1), 1);
    c.code = 11001;  // always valid: names no object
    EXPECT_EQ(IsCmdListInvalid(&c, 1), 0);
}

// Orders naming a definition in their first parameter must name one of
// their kind: a worker's structure, a unit to make or change into, a
// research or upgrade. The cancel of an upgrade names none: its first
// parameter never reaches the wire.
TEST_F(Packets, OrdersNamingNoDefinitionOfTheirKindAreRefused) {
    // These join definition 1042, which the fixture registers. The numbers 1043, 1555, 20006 and 7
    // stay unregistered.
    Register_Definition(1541, &world_test::g_ground);
    Register_Definition(20005, &world_test::g_ground);
    OrderedUnit* worker = Make_Units(1)[0];
    OrderedUnit* base = Add_Unit(0, 120, 120);
    // The mark separates the two actors: 9000 with 1042 is refused for the worker and accepted for
    // the base.
    base->structure = 1;
    // Being registered is not enough: 20005 passes for 5002 but not for 5009, and 1042 passes for
    // 5008 but not for 5001. With 6005 and 5007 a parameter of 0 is valid.
    const struct {
        i32 code;
        OrderedUnit* actor;
        i32 param1;
        i32 invalid;
    } cases[] = {
        {9000, worker, 1541, 0}, {9000, worker, 1042, 1}, {9000, worker, 1555, 1},
        {9000, base, 1042, 0},   {5008, base, 1042, 0},   {5008, base, 1043, 1},
        {5009, base, 20005, 1},  {5000, worker, 1541, 0}, {5003, worker, 7, 1},
        {5002, base, 20005, 0},  {5002, base, 20006, 1},  {5001, base, 1042, 1},
        {6005, base, 20005, 0},  {6005, base, 0, 0},      {5007, base, 0, 0},
    };
    for (const auto& k : cases) {
        Cmd c{};
        c.code = k.code;
        c.unit = Index_Of(k.actor);
        c.param1 = k.param1;
        EXPECT_EQ(IsCmdListInvalid(&c, 1), k.invalid) << k.code << " " << k.param1;
    }
}

}  // namespace
}  // namespace cmd_test
