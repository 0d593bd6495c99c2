/*
 * Sends wandering creatures of the neutral teams to random points of the map from a scheduled job.
 * Install_Team_Scan registers the job and hands start and stop to the shell hooks; both work on
 * Team_Scan_Task, which is null while nothing runs. A run goes from the teams to their unit lists,
 * lets Wanders choose, and gives the chosen units a move command. All randomness comes from
 * GameRandom, so changing the number or order of draws changes what later callers get.
 */
#include "ai/team/team_scan.h"

#include "ai/team/team.h"
#include "ai/team/team_search.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map.h"

namespace {

constexpr i32 STAYS_PUT = 0x80;  // of mask 2: the scan leaves the unit alone
constexpr i32 HORSE = 1137;
constexpr i32 FLYER = 1131;
// A flyer picks a new goal once it stands or is this close to its goal.
constexpr i32 FLYER_NEAR_END = 130;
constexpr i32 CMD_MOVE = 3000;

Task* Team_Scan_Task;

i32 TeamScanJob(Task* task) {
    if (!WanderNeutralCreatures()) Report_System_Error(2053614, "WanderNeutralCreatures failed\n");
    // Counting on from the old due tick, not from the current one, keeps a late run from shifting
    // those after it.
    task->due += TEAM_SCAN_PERIOD;
    return 1;
}

// Draws in this order: the horse's one-in-five before the destination,
// then x, then y.
bool Wanders(K2Object* unit) {
    switch (unit->ID()) {
        case HORSE:
            // The carrier test stands first, so a horse that fails it uses up no random draw.
            return !unit->IsCarrier() && GameRandom() % 5 == 1;
        case FLYER:
            return unit->IsMoving() < FLYER_NEAR_END;
        default:
            return false;
    }
}

// Without a map there is nowhere to go.
void Send_Somewhere(K2Object* unit) {
    if (!CurrentMap || CurrentMap->objectColumns <= 0 || CurrentMap->objectRows <= 0) return;
    const Map& map = *CurrentMap;
    const i32 x = GameRandom() % (map.objectColumns * 64);
    const i32 y = GameRandom() % (map.objectRows * 64);
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = Net_Get_Execute_Frame();
    c.code = CMD_MOVE;
    c.team = static_cast<u8>(unit->GetTeam());
    c.unit = unit->InstanceIndex();
    // Commands carry 16-bit positions: 512 columns give x up to 32767, the largest value that
    // fits.
    c.x = static_cast<i16>(x);
    c.y = static_cast<i16>(y);
    c.z = static_cast<i16>(CurrentMap->GetGroundHeight(x, y));
    unit->SetCmd(&c);
}

void Scan_Team(const TeamRecord& team) {
    static const i32 codes[3] = {2053611, 2053612, 2053613};
    static const char* const texts[3] = {"WanderNeutralCreatures: a node is missing\n",
                                         "WanderNeutralCreatures: a node holds no unit\n",
                                         "WanderNeutralCreatures: a listed unit is dead\n"};
    // Walk_Team_Strict reads the node's next link after the visit, so the visitor must leave the
    // list as it is.
    Walk_Team_Strict(&team, codes, texts, [](K2Object* unit) {
        if (!unit->TestEffect(0, STAYS_PUT) && Wanders(unit)) Send_Somewhere(unit);
    });
}

}  // namespace

i32 WanderNeutralCreatures() {
    for (i32 t = 0; t < MAX_TEAMS; ++t) {
        const TeamRecord* team = Team_At(t);
        if (team && team->Kind() == TEAM_KIND_NEUTRAL) Scan_Team(*team);
    }
    return 1;
}

i32 StartTeamScanTask(i32 loading) {
    if (loading) return 1;
    if (Team_Scan_Task) Report_System_Error(2053615, "StartTeamScanTask: already running\n");
    Team_Scan_Task = AddTask(TeamScanJob, nullptr, nullptr, TEAM_SCAN_PERIOD);
    if (!Team_Scan_Task) Report_System_Error(2053616, "StartTeamScanTask: no task\n");
    return 1;
}

i32 StopTeamScanTask() {
    if (!Team_Scan_Task) Report_System_Error(2053617, "StopTeamScanTask: not running\n");
    RemoveTask(Team_Scan_Task);
    // Cleared so that the next start passes its check.
    Team_Scan_Task = nullptr;
    return 1;
}

void Install_Team_Scan() {
    Register_Job(JOB_TEAM_SCAN, TeamScanJob);
    Register_Global_Task(GLOBAL_TASK_TEAM_SCAN, &Team_Scan_Task, TeamScanJob);
    Shell_Hooks.StartTeamScanTask = StartTeamScanTask;
    Shell_Hooks.StopTeamScanTask = [](i32) { return StopTeamScanTask(); };
}
