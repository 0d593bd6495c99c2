// The team's workers: idle gatherers sent to the nearest site of their
// resource, and the worker count the planners read.
#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_search.h"
#include "ai/team/unit_run.h"
#include "core/object/cmd.h"
#include "engine/base/game_services.h"
#include "units/unit/unit_hooks.h"

namespace {

// Compared with what the gatheringKind hook returns; any other value gets no order.
constexpr i32 GATHERS_ORE = 1;
constexpr i32 GATHERS_KI = 2;
constexpr i32 ORDER_GATHER_KI_AT = 4001;
constexpr i32 ORDER_GATHER_ORE_AT = 4002;

// A worker is known by its kind alone, so CountWorkers counts busy and idle ones alike.
bool Is_Worker(i32 id) {
    return id == 1026 || id == 1080 || id == 1124;
}

}  // namespace

// Gives each gatherer an order to the nearest site of its resource. Without the hook every kind
// reads as 0, so no unit gets an order.
void TeamRecord::LetDoWork() {
    static const i32 codes[3] = {896412321, 896412323, 896412325};
    static const char* const texts[3] = {"Team::LetDoWork ERROR [1]\n",
                                         "Team::LetDoWork ERROR [2]\n",
                                         "Team::LetDoWork ERROR [3]\n"};
    Walk_Team_Strict(this, codes, texts, [&](K2Object* u) {
        const i32 kind = Team_Hooks.gatheringKind ? Team_Hooks.gatheringKind(u) : 0;
        K2Object* site = nullptr;
        i32 code = 0;
        if (kind == GATHERS_ORE) {
            site = FindNearestOreSite(u, 1);
            code = ORDER_GATHER_ORE_AT;
        } else if (kind == GATHERS_KI) {
            site = FindNearestKiSite(u, 1);
            code = ORDER_GATHER_KI_AT;
        }
        // No site was found or the unit gathers nothing; it keeps what it was doing, and the
        // return leaves only this unit's turn.
        if (!site) return;
        Cmd order{};
        order.executeTick = Net_Get_Execute_Frame();
        order.code = code;
        order.team = static_cast<u8>(u->GetTeam());
        // Unit and site go into the order as instance indexes, not as pointers.
        order.unit = u->InstanceIndex();
        order.param1 = site->InstanceIndex();
        // The order goes straight to the unit, not through IssuePlayerCommand as a tribute does.
        u->SetCmd(&order);
    });
}

i32 TeamRecord::CountWorkers() const {
    static const i32 codes[3] = {2053526, 2053527, 2053528};
    static const char* const texts[3] = {"Team::CountWorkers ERROR [1]\n",
                                         "Team::CountWorkers ERROR [2]\n",
                                         "Team::CountWorkers ERROR [3]\n"};
    i32 n = 0;
    Walk_Team_Strict(this, codes, texts, [&](K2Object* u) { n += Is_Worker(u->ID()) ? 1 : 0; });
    return n;
}

// Adds up what the countBuildOrders hook reports for the id over the team's units, so the sum is
// one of build orders, not of worth. Without the hook it is 0.
i32 TeamRecord::SumUnitValue(i32 id) const {
    if (!Team_Hooks.countBuildOrders) return 0;
    i32 n = 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
        n += Team_Hooks.countBuildOrders(node->unit, id);
        return false;
    });
    return n;
}
