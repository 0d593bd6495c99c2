// The drop report the lobby reads (lobby message 54): one layout, written
// field by field.
#include <cstring>

#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "netgame/end/online_calls.h"
#include "netgame/machine/net_machine.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/drop_vote.h"

namespace {

constexpr i32 REPORT_ENTRIES = 8;
constexpr i32 REPORT_NAME_SIZE = 16;
constexpr i32 AT_FRAME = 1;
constexpr i32 AT_NAMES = 5;
// The names take 8 * 16 = 128 bytes from offset 5, so the accounts start at 133 and their 8 * 4
// bytes end at 165, the size of the whole report.
constexpr i32 AT_ACCOUNTS = AT_NAMES + REPORT_ENTRIES * REPORT_NAME_SIZE;

const char* Player_Name(i32 n) {
    const GameInfoManager* g = GetGameInfoManager();
    const Team* t = g && n < MAX_TEAMS ? g->teams[n] : nullptr;
    return t ? t->PlayerName() : "";
}

}  // namespace

// Has to run before Conclude drops the machines: Machine_Under_Vote is false for a closed one, so
// the report would come out empty.
void Build_Drop_Report(u8 out[DROP_REPORT_SIZE]) {
    // Unused entries stay zero, and a name cut at 15 characters gets its final zero from here, not
    // from strncpy.
    std::memset(out, 0, DROP_REPORT_SIZE);
    Poke_I32(out + AT_FRAME, static_cast<i32>(Net_Session.lastBlockFirstTick));
    i32 n = 0;
    // k walks the machine slots and n the entries filled: machines 2 and 5 under vote become
    // entries 0 and 1.
    for (i32 k = 0; k < DROP_SLOTS && n < REPORT_ENTRIES; ++k) {
        if (!Machine_Under_Vote(k)) continue;
        // At most 15 characters, the last byte of the field its zero.
        std::strncpy(reinterpret_cast<char*>(out + AT_NAMES + REPORT_NAME_SIZE * n), Player_Name(k),
                     REPORT_NAME_SIZE - 1);
        const u32 account = Drop_Vote_Hooks.playerAccount ? Drop_Vote_Hooks.playerAccount(k) : 0;
        Poke_I32(out + AT_ACCOUNTS + 4 * n, static_cast<i32>(account));
        ++n;
    }
    out[0] = static_cast<u8>(n);
}

void Install_Drop_Vote() {
    Net_Dispatch_Hooks.dropVote = Drop_Vote_Dispatch;
    Net_Dispatch_Hooks.closedMachineHeard = Drop_Vote_Tell_Voted_Out;
}
