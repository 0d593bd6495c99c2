// Mission triggers over a small battle world: the hook manager of a game on
// the map's own settings, a map of two named locations and one message,
// and calls that run one trigger's condition or action as its hook does.
#pragma once

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_install.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/team_events.h"
#include "ai/trigger/mission_script.h"
#include "ai/trigger/trigger.h"
#include "ai/trigger/trigger_data.h"
#include "tests/ai/outcome_fixture.h"

namespace trigger_test {

constexpr i32 WEST = 1;  // (0, 0) .. (400, 400)
constexpr i32 EAST = 2;  // (600, 600) .. (900, 900)
constexpr i32 MAP_SETTINGS = 1;
constexpr i32 MESSAGE = 1;

inline TriggerRecord Condition_Of(i32 code, i32 player = 0, i32 unitClass = 0, i32 location = 0) {
    TriggerRecord t{};
    t.conditionCode = code;
    t.conditionPlayer = player;
    t.conditionUnitClass = unitClass;
    t.conditionLocation = location;
    t.comparisonKind = GM_AI_NONZERO;
    t.fireCount = -1;
    return t;
}

inline TriggerRecord Action_Of(i32 code, i32 player = 0, i32 location = 0, i32 value = 0,
                               i32 location2 = 0, i32 count = 0) {
    TriggerRecord t = Condition_Of(TRIGGER_ALWAYS);
    t.actionCode = code;
    t.actionPlayer = player;
    t.actionLocation = location;
    t.actionValue = value;
    t.actionLocation2 = location2;
    t.actionCount = count;
    return t;
}

class TriggerWorld : public outcome_test::OutcomeWorld {
  protected:
    void SetUp() override {
        OutcomeWorld::SetUp();
        Install_GmAI_Hooks();
        ASSERT_EQ(GmAIManager_Init(1), 1);
        Countdown_Reset();
        mapfile::MapFile m = Open_Map();
        m.triggers.locations = {{WEST, "", 0, 0, 400, 400}, {EAST, "", 600, 600, 900, 900}};
        m.triggers.messages = std::vector<mapfile::Message>{{MESSAGE, "", "", "Hold the east"}};
        Create(m);
        ASSERT_EQ(Location_Count, 2);
    }
    void TearDown() override {
        Countdown_Free();
        Triggers_Free();
        Triggers_Reset();
        GmAIManager_Free();
        OutcomeWorld::TearDown();
    }
    // Teams 0..n-1 of tribe 0, the first local, and the neutral team.
    static void Players(i32 n, i32 gameType = GAME_SKIRMISH) {
        GetGameInfoManager()->gameType = gameType;
        for (i32 i = 0; i < n; ++i) {
            const MakeTeamInfo s = Slot(0, 0, i == 0 ? 1 : 0);
            RegisterTeamSlot(&s);
        }
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
        GetGameInfoManager()->subType = MAP_SETTINGS;
    }
    // The trigger as entry 0, evaluated or performed as its hook would.
    static i32 Condition(const TriggerRecord& t, const GmEvent& e = Tick()) {
        Trigger_Table[0] = t;
        Trigger_Count = 1;
        GmAI hook(0, GM_AI_PRIORITY, Trigger_Condition, Trigger_Action, 0, GM_AI_NONZERO, 0, -1, 1,
                  0, 0);
        return Trigger_Condition(&e, &hook);
    }
    static void Act(const TriggerRecord& t) {
        Trigger_Table[0] = t;
        Trigger_Count = 1;
        Fire(0);
    }
    // Runs the action of the trigger already in entry i.
    static void Fire(i32 i) {
        GmAI hook(0, GM_AI_PRIORITY, Trigger_Condition, Trigger_Action, 0, GM_AI_NONZERO, 0, -1, 1,
                  i, 0);
        const GmEvent e = Tick();
        Trigger_Action(&e, &hook);
    }
    static GmEvent Tick() { return GmEvent{GM_EVENT_TICK, 0, 0, 0, 0, 0, 0}; }
    // A unit of the kind for the team at (x, y).
    static Unit* At(i32 id, i32 team, i32 x, i32 y) {
        return CreateUnitAt(id, Pack_XY(x, y), 0, team, 0, 0);
    }
};

}  // namespace trigger_test
