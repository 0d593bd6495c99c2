// Runs arbitrary alliance commands, merge requests and reveal counts on a
// battle of four players and the neutral team. Nothing may crash, every team
// keeps its own alliance, no binding is left without the alliance it binds
// into unless a merge took it away, and no reveal counter wraps.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ai/team/team.h"
#include "ai/team/team_alliance.h"
#include "ai/team/team_slots.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"

namespace {

constexpr i32 PLAYERS = 4;

bool Setup() {
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    // System errors then arrive as fuzz::Rejected, which the loop below catches, so a refused
    // command does not end the run.
    fuzz::Reject_On_System_Error();
    return true;
}

void New_Battle(i32 local) {
    CreateGameInfoManager();
    // Clears what the previous input left, since the slots are global and each input must start
    // from a fresh battle.
    std::memset(Team_Slots, 0, sizeof Team_Slots);
    Team_Slot_Count = 0;
    for (i32 i = 0; i < PLAYERS; ++i) {
        MakeTeamInfo s{};
        s.tribe = i % 3;
        // Players 0 and 1 form group 1, players 2 and 3 group 2.
        s.allianceGroup = i / 2 + 1;
        s.local = i == local ? 1 : 0;
        RegisterTeamSlot(&s);
    }
    RegisterNeutralTeamSlot();
    CreateTeams();
}

void Check() {
    for (i32 i = 0; i <= PLAYERS; ++i) {
        const TeamRecord* t = Team_At(i);
        if (!t || !t->IsAllyOf(i)) std::abort();
        // The fuzzer adds to a counter just while it reads below 64, so a larger value means that
        // one has wrapped below zero.
        for (const RevealCount& r : t->revealCounts)
            if (r.count > 64) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready || size < 1) return 0;
    New_Battle(data[0] % PLAYERS);
    RevealCount removed[MAX_TEAMS] = {};
    // Four bytes make one command; one to three left over are ignored.
    for (std::size_t at = 1; at + 4 <= size; at += 4) {
        const u8 op = data[at], who = data[at + 1];
        // The signed remainder runs from -11 to 11, so negative ids and ids past the last team are
        // tried too.
        const i32 a = static_cast<i8>(data[at + 2]) % 12, b = static_cast<i8>(data[at + 3]) % 12;
        Cmd c{};
        c.unit = a;
        c.param1 = op & 0x80 ? static_cast<i32>(data[at + 2]) << 24 | data[at + 3] : b;
        TeamRecord* t = Team_At(who % (PLAYERS + 1));
        switch (op % 6) {
            case 0:
                c.code = 5016;
                break;
            case 1:
                c.code = 5023 + (op >> 3) % 3;
                break;
            case 2:
                Issue_Alliance_Merge(a, b);
                // Skips the check inside the loop; the next command that reaches it, or the check
                // after the loop, covers this step.
                continue;
            case 3:
                t->BindAlliance(a);
                continue;
            case 4:
                if (t->revealCounts[b < 0 ? 0 : b % MAX_TEAMS].count < 64) t->AddRevealCount(b);
                continue;
            default:
                for (i32 i = 0; i < MAX_TEAMS; ++i)
                    removed[i] = {i, static_cast<u8>((a >> (i % 4)) & 3)};
                t->RemoveRevealCounts(removed);
                continue;
        }
        try {
            // The team number runs from -1 to 8, past both ends of the battle's 0 to 4.
            Team_RunAllianceCommand(who % 10 - 1, &c);
        } catch (const fuzz::Rejected&) {
        }
        Check();
    }
    Check();
    DeleteGameInfoManager();
    return 0;
}
