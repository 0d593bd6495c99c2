#include "vantrel/vantrel_orders.h"

namespace {

// The kinds an order names, per tribe: the library knows them as numbers
// and links nothing of the game. extra is a second base structure, 0 where
// the tribe has none; research is a research of one of its heroes, done in
// the hall of its heroes.
struct TribeKinds {
    i32 worker;
    i32 housing;
    i32 producer;
    i32 fighter;
    i32 extra;
    i32 research;
};

constexpr TribeKinds ARN_KINDS = {1124, 1541, 1542, 1076, 1548, 20061};
constexpr TribeKinds TESK_KINDS = {1026, 1524, 1518, 1116, 0, 20053};
constexpr TribeKinds MIRA_KINDS = {1080, 1507, 1516, 1001, 0, 20045};

// One build order, encoded as the planner reads it.
struct Plan {
    i32 count = 0;
    u8 bytes[BUILD_ORDER_MAX_STEPS * BUILD_ORDER_STEP_SIZE] = {};

    constexpr Plan& Step(u32 code, i16 value, u32 flags) {
        BuildOrderStep_Write(bytes + count * BUILD_ORDER_STEP_SIZE, {code, value, flags});
        ++count;
        return *this;
    }
    constexpr Plan& Begin() { return Step(STEP_BLOCK_BEGIN, 1, 0); }
    constexpr Plan& End() { return Step(STEP_BLOCK_END, 1, 0); }
    // value more of the kind.
    constexpr Plan& Make(i32 id, i16 value) { return Step(static_cast<u32>(id), value, 0); }
    // As many as make value with those the team has.
    constexpr Plan& Total(i32 id, i16 value) {
        return id ? Step(static_cast<u32>(id), value, STEP_FLAG_TOTAL) : *this;
    }
    constexpr Plan& Wave(u32 flags) { return Step(STEP_ATTACK_WAVE, 1, flags); }
    constexpr Plan& Wait(i16 seconds) { return Step(STEP_WAIT, seconds, 0); }
};

constexpr i32 LATER_ORDERS = 3;
constexpr i32 VARIANTS = 2;

struct TribePlans {
    Plan opening[2];  // by the one-on-one flag
    Plan later[LATER_ORDERS][VARIANTS];
};

// Workers and the first producer first, then the first fighters and their
// wave: a team that waited for the next order's army would strike late on
// a map whose fields feed it slowly. In a game of one against one there
// are no allies to wait for: the wave goes alone.
constexpr Plan Opening(const TribeKinds& k, bool oneOnOne) {
    Plan p;
    p.Begin().Total(k.worker, 6).Total(k.producer, 1).End();
    p.Total(k.housing, 1);
    p.Begin().Total(k.worker, 8).Make(k.fighter, 4).Total(k.extra, 1).End();
    p.Wave(oneOnOne ? STEP_FLAG_ALONE : 0);
    return p.Wait(20);
}

// The later orders, played in turn: more producers and housing, then larger
// armies and a research; some waves go without the allies.
constexpr TribePlans Plans_Of(const TribeKinds& k) {
    TribePlans t;
    t.opening[0] = Opening(k, false);
    t.opening[1] = Opening(k, true);

    t.later[0][0].Total(k.housing, 2).Begin().Total(k.producer, 2).Make(k.fighter, 4).End();
    t.later[0][0].Wave(0).Wait(15);
    t.later[0][1].Total(k.housing, 2).Begin().Make(k.fighter, 6).Total(k.worker, 10).End();
    t.later[0][1].Wave(STEP_FLAG_ALONE).Wait(20);

    t.later[1][0].Begin().Make(k.fighter, 8).Total(k.housing, 3).End().Wave(0).Wait(10);
    t.later[1][1].Total(k.producer, 3).Begin().Make(k.fighter, 10).End().Wave(0).Wait(12);

    t.later[2][0].Total(k.housing, 4).Begin().Make(k.fighter, 12).Total(k.worker, 12).End();
    t.later[2][0].Total(k.extra, 2).Make(k.research, 1).Wave(STEP_FLAG_ALONE).Wait(20);
    t.later[2][1].Begin().Total(k.producer, 3).Total(k.housing, 4).Make(k.fighter, 12).End();
    t.later[2][1].Make(k.research, 1).Wave(0).Wait(18);
    return t;
}

constexpr TribePlans ARN_PLANS = Plans_Of(ARN_KINDS);
constexpr TribePlans TESK_PLANS = Plans_Of(TESK_KINDS);
constexpr TribePlans MIRA_PLANS = Plans_Of(MIRA_KINDS);

// The records handed out, pointing into the plans above.
struct TribeBook {
    GmAIBuildOrder opening[2];
    GmAIBuildOrder later[LATER_ORDERS][VARIANTS];
};

constexpr GmAIBuildOrder Record(const Plan& p) {
    return {p.count, p.bytes};
}

constexpr TribeBook Book_Of(const TribePlans& t) {
    TribeBook b{};
    for (i32 i = 0; i < 2; ++i) b.opening[i] = Record(t.opening[i]);
    for (i32 i = 0; i < LATER_ORDERS; ++i)
        for (i32 v = 0; v < VARIANTS; ++v) b.later[i][v] = Record(t.later[i][v]);
    return b;
}

constexpr TribeBook BOOKS[] = {Book_Of(ARN_PLANS), Book_Of(TESK_PLANS), Book_Of(MIRA_PLANS)};

// The state counts the orders a team has had; past the largest count it
// goes on with the later orders.
constexpr u32 LAST_STATE = 0x7FFFFFFF;

}  // namespace

const GmAIBuildOrder* Vantrel_Next_Order(VantrelTribe tribe, i32* state, i32 random, i32 oneOnOne) {
    const TribeBook& book = BOOKS[tribe];
    // A saved state is outside input: any value picks some order.
    const u32 given = state ? static_cast<u32>(*state) & LAST_STATE : 0;
    const GmAIBuildOrder* order =
        given == 0 ? &book.opening[oneOnOne ? 1 : 0]
                   : &book.later[(given - 1) % LATER_ORDERS][static_cast<u32>(random) % VARIANTS];
    if (state) *state = static_cast<i32>(given == LAST_STATE ? 1 : given + 1);
    return order;
}
