// Every build order the library hands out, over many successive states,
// random values and both one-on-one values, is one the planner can work:
// within the step limits, made of the tribe's kinds, the same bytes for the
// same input, and still there after later calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ai/tribe/team_tribe.h"
#include "platform/vantrel.h"

namespace {

constexpr GmAIBuildOrderFn TRIBE_FUNCTIONS[] = {DLL_Get_ARN_Build_Order, DLL_Get_TESK_Build_Order,
                                                DLL_Get_MIRA_Build_Order};
// The kinds each tribe's orders may name.
const std::set<u32> TRIBE_KINDS[] = {{1127, 1555, 1548, 1124, 1541, 1542, 1076, 20061},
                                     {1026, 1550, 1524, 1518, 1116, 20053},
                                     {1051, 1515, 1080, 1507, 1516, 1001, 20045}};

constexpr i32 RANDOMS[] = {0, 1, 2, 3, 32767, 12345, -1, INT_MIN, INT_MAX};
constexpr i32 SUCCESSIVE_STATES = 100;
constexpr i32 MAX_BLOCK_ITEMS = 16;

std::vector<i32> Order_Ids() {
    std::vector<i32> ids = {0};
    for (i32 id = 301; id <= 330; ++id) ids.push_back(id);
    return ids;
}

std::vector<BuildOrderStep> Steps_Of(const GmAIBuildOrder* order) {
    std::vector<BuildOrderStep> steps;
    for (i32 i = 0; i < order->count; ++i)
        steps.push_back(BuildOrderStep_Read(order->steps + i * BUILD_ORDER_STEP_SIZE));
    return steps;
}

std::string Bytes_Of(const GmAIBuildOrder* order) {
    return std::string(reinterpret_cast<const char*>(order->steps),
                       static_cast<size_t>(order->count) * BUILD_ORDER_STEP_SIZE);
}

// Empty when the order is one the planner works as it should; else what is
// wrong with it.
std::string Fault_Of(const GmAIBuildOrder* order, const std::set<u32>& kinds) {
    if (!order) return "null";
    if (order->count < 1 || order->count > BUILD_ORDER_MAX_STEPS) return "count";
    if (!order->steps) return "no steps";
    const std::vector<BuildOrderStep> steps = Steps_Of(order);
    i32 inBlock = -1;  // items of the open block, -1 outside one
    for (const BuildOrderStep& s : steps) {
        if (s.value < 1 || s.value > 20) return "value " + std::to_string(s.value);
        const bool item = s.code > STEP_LAST_RESERVED;
        if (item && !kinds.count(s.code)) return "kind " + std::to_string(s.code);
        if (!item && (s.code < STEP_BLOCK_BEGIN || s.code > STEP_WAIT))
            return "code " + std::to_string(s.code);
        const u32 allowed = item                         ? STEP_FLAG_TOTAL
                            : s.code == STEP_ATTACK_WAVE ? STEP_FLAG_ALONE
                                                         : 0;
        if (s.flags & ~allowed) return "flags on code " + std::to_string(s.code);
        if (s.code == STEP_BLOCK_BEGIN) {
            if (inBlock >= 0) return "nested block";
            inBlock = 0;
        } else if (s.code == STEP_BLOCK_END) {
            if (inBlock < 0) return "block end outside a block";
            inBlock = -1;
        } else if (inBlock >= 0) {
            if (!item) return "wave or wait in a block";
            if (++inBlock > MAX_BLOCK_ITEMS) return "block too long";
        }
    }
    if (inBlock >= 0) return "open block";
    if (steps.back().code != STEP_WAIT) return "no wait at the end";
    return "";
}

TEST(VantrelConformance, EveryOrderIsWorkableAndTheSameForTheSameInput) {
    for (i32 tribe = 0; tribe < 3; ++tribe) {
        const GmAIBuildOrderFn get = TRIBE_FUNCTIONS[tribe];
        for (i32 oneOnOne : {0, 1}) {
            for (i32 random : RANDOMS) {
                i32 state = 0;
                for (i32 n = 0; n < SUCCESSIVE_STATES; ++n) {
                    SCOPED_TRACE(testing::Message()
                                 << "tribe " << tribe << " one-on-one " << oneOnOne << " random "
                                 << random << " order " << n);
                    const i32 before = state;
                    const GmAIBuildOrder* order = get(0, &state, random, oneOnOne);
                    ASSERT_EQ(Fault_Of(order, TRIBE_KINDS[tribe]), "");
                    const std::string bytes = Bytes_Of(order);
                    const std::vector<BuildOrderStep> steps = Steps_Of(order);
                    // Every order ends with its wave and a wait; the
                    // opening's wave of a one-on-one game goes alone.
                    ASSERT_GE(steps.size(), 2u);
                    EXPECT_EQ(steps[steps.size() - 2].code, u32(STEP_ATTACK_WAVE));
                    if (n == 0)
                        EXPECT_EQ(steps[steps.size() - 2].flags,
                                  oneOnOne ? u32(STEP_FLAG_ALONE) : 0u);
                    // The same input, any order id: the same order and the
                    // same progress.
                    for (i32 id : Order_Ids()) {
                        i32 again = before;
                        const GmAIBuildOrder* same = get(id, &again, random, oneOnOne);
                        ASSERT_EQ(Fault_Of(same, TRIBE_KINDS[tribe]), "");
                        EXPECT_EQ(Bytes_Of(same), bytes) << "id " << id;
                        EXPECT_EQ(again, state) << "id " << id;
                    }
                }
            }
        }
    }
}

TEST(VantrelConformance, TheFirstOrderOpensWithTheWorkerAndTheFirstProducer) {
    for (i32 tribe = 0; tribe < 3; ++tribe) {
        for (i32 id : Order_Ids()) {
            for (i32 oneOnOne : {0, 1}) {
                i32 state = 0;
                const std::vector<BuildOrderStep> steps =
                    Steps_Of(TRIBE_FUNCTIONS[tribe](id, &state, 4, oneOnOne));
                ASSERT_GE(steps.size(), 4u);
                // The opening block: workers and the producer together.
                EXPECT_EQ(steps[0].code, u32(STEP_BLOCK_BEGIN));
                const u32 firstItems[] = {steps[1].code, steps[2].code};
                for (i32 kind : {TeamTribe_Table1(tribe), TeamTribe_FirstProducerType(tribe)})
                    EXPECT_NE(std::find(std::begin(firstItems), std::end(firstItems),
                                        static_cast<u32>(kind)),
                              std::end(firstItems))
                        << tribe << " " << id << " " << kind;
                EXPECT_NE(state, 0);
            }
        }
    }
}

TEST(VantrelConformance, LaterOrdersCycleAndRandomChoosesAmongVariants) {
    for (i32 tribe = 0; tribe < 3; ++tribe) {
        SCOPED_TRACE(tribe);
        i32 state = 0;
        const std::string opening = Bytes_Of(TRIBE_FUNCTIONS[tribe](0, &state, 0, 0));
        std::set<std::string> later;
        std::set<std::string> secondOrders;
        std::set<u32> named;
        for (i32 n = 1; n < SUCCESSIVE_STATES; ++n) {
            for (i32 random : RANDOMS) {
                i32 again = state;
                const GmAIBuildOrder* order = TRIBE_FUNCTIONS[tribe](0, &again, random, 0);
                const std::string bytes = Bytes_Of(order);
                later.insert(bytes);
                if (n == 1) secondOrders.insert(bytes);
                for (const BuildOrderStep& step : Steps_Of(order)) named.insert(step.code);
            }
            TRIBE_FUNCTIONS[tribe](0, &state, n, 0);
        }
        // The opening is not handed out again; several later orders come
        // round, and the random value chooses between variants of one.
        EXPECT_EQ(later.count(opening), 0u);
        EXPECT_GE(later.size(), 3u);
        EXPECT_GE(secondOrders.size(), 2u);
        // They add producers and research.
        EXPECT_EQ(named.count(static_cast<u32>(TeamTribe_FirstProducerType(tribe))), 1u);
        EXPECT_TRUE(std::any_of(named.begin(), named.end(),
                                [](u32 code) { return code >= 20000 && code <= 20999; }));
    }
}

TEST(VantrelConformance, AnyStateGivesAnOrderAndResultsStayValid) {
    struct Kept {
        const GmAIBuildOrder* order;
        std::string bytes;
    };
    std::vector<Kept> kept;
    const i32 states[] = {INT_MIN, -1, -100, INT_MAX, INT_MAX - 1, 1 << 30, 7};
    for (i32 tribe = 0; tribe < 3; ++tribe) {
        for (i32 s : states) {
            i32 state = s;
            const GmAIBuildOrder* order = TRIBE_FUNCTIONS[tribe](0, &state, s, 1);
            ASSERT_EQ(Fault_Of(order, TRIBE_KINDS[tribe]), "") << tribe << " " << s;
            EXPECT_GT(state, 0) << s;
            kept.push_back({order, Bytes_Of(order)});
        }
        // Without a state to keep the library still answers.
        const GmAIBuildOrder* order = TRIBE_FUNCTIONS[tribe](0, nullptr, 0, 0);
        ASSERT_EQ(Fault_Of(order, TRIBE_KINDS[tribe]), "");
        kept.push_back({order, Bytes_Of(order)});
    }
    // Later calls leave every earlier result as it was.
    for (i32 tribe = 0; tribe < 3; ++tribe) {
        i32 state = 0;
        for (i32 n = 0; n < SUCCESSIVE_STATES; ++n) TRIBE_FUNCTIONS[tribe](0, &state, n, n & 1);
    }
    for (const Kept& k : kept) EXPECT_EQ(Bytes_Of(k.order), k.bytes);
}

}  // namespace
