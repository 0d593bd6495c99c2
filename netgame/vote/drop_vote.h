// Silent machines and the drop vote. The waiting screen lists the machines
// not heard from for 4 s, exchanges drop notices (type 30) with the others,
// and runs the coordinated vote (types 32 to 36): one coordinator collects,
// for every machine to be dropped, the last frame each remaining machine
// has of it and orders the drop at the highest of them, so that every
// machine drops it on the same frame.
#pragma once

#include "platform/types.h"

constexpr u32 DROP_SILENT_MS = 4000;
constexpr u32 DROP_VOTE_STEP_MS = 500;
// A vote that has not settled by then ends without a drop; an order kept
// longer is forgotten.
constexpr u32 DROP_VOTE_LIMIT_MS = 30000;
constexpr i32 DROP_SLOTS = 9;
// Masks have a bit for machines 0 to 7; the ninth (the neutral team's,
// always closed) has none.
constexpr i32 DROP_MASK_MACHINES = 8;
// Drop reports go out from this frame on, in games not of the map's teams.
constexpr u32 DROP_REPORT_FROM_FRAME = 5400;

// Machine k's entry in machine X's votes: k's view of dropping X.
enum DropEntryState : u32 {
    DROP_ENTRY_NONE = 0,
    DROP_ENTRY_REPORTED = 3,
    DROP_ENTRY_PROPOSED = 4,
    DROP_ENTRY_CONFIRMED = 5
};

// The notice exchange, by machine number: a notice is due to or from it
// (pending), or it answered.
enum DropNoticeState : u8 { NOTICE_NONE = 0, NOTICE_PENDING = 1, NOTICE_ANSWERED = 2 };
struct DropVoteRecord {
    i32 pending = 0;
    u8 state[DROP_SLOTS] = {};
};
extern DropVoteRecord Drop_Vote;

struct SilentList {
    i32 count = 0;
    i32 machines[DROP_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
};
extern SilentList Silent_List;

// What the vote asks of the layers above it. Empty: no team has won, no
// account is known and no window is there to pump.
struct DropVoteHooks {
    i32 (*teamWon)(i32 team) = nullptr;
    u32 (*playerAccount)(i32 machine) = nullptr;
    void (*pumpEvents)() = nullptr;
};
extern DropVoteHooks Drop_Vote_Hooks;

// Fills the list with the open machines silent for more than 4 s (their
// silent flags follow) while the clock waits for them or for a pause; 1
// when none is. A silent ally of a local team that won, or a silent team
// already decided while the local one is out, is dropped at once instead
// (one a call).
i32 Machines_FindSilent(u32 now, i32* count, i32* list);
// The silent list emptied (count 0, every entry -1).
void Silent_List_Clear();

void Drop_Vote_Start();
void Drop_Vote_Send();
// 1 when no notice is pending.
i32 Drop_Vote_Complete();
void Drop_Vote_Clear();

// Whether machine X is open and some machine asked, reported or confirmed
// its drop.
bool Machine_Under_Vote(i32 number);
// One step of the coordinated vote; 0 when it is over. The coordinator
// drops once every voter, this machine and each healthy open one, reported
// the frame it has of the machines voted on, and only when the voters are
// at least as many as those; the others propose to it. A coordinator that
// has heard no other machine for 30 s leaves the game instead.
i32 Drop_Vote_Step();
// The coordinated vote from fresh entries, a step every 500 ms with the
// silent list renewed before each and the window's events pumped between
// them, until a step finds nothing to do or 30 s have passed; 1.
i32 Machines_RunDropVote();
// The drop orders kept because they came before this machine could take
// them, taken when they now can (this machine waits, the machines they name
// are silent here); an order naming this machine makes it leave once no
// other machine is heard from.
void Drop_Vote_Take_Kept_Orders();

// Machine x, which this machine voted out, was heard from: it is sent its
// order again, at most once a second, for it may have missed it (it was
// not running yet, say) and waits on without it.
void Drop_Vote_Tell_Voted_Out(i32 x);

// The handlers of the vote's messages from machine s; each takes the whole
// message (its length checked by the receiver). 0 handled, 1 ignored.
i32 NetOnDropNotice(const u8* message, i32 s);
i32 NetOnDropProposal(const u8* message, i32 s);
i32 NetOnFrameQuery(const u8* message, i32 s);
i32 NetOnFrameAnswer(const u8* message, i32 s);
i32 NetOnDropOrder(const u8* message, i32 s);
i32 NetOnDropAck(const u8* message, i32 s);
// Types 30 and 32 to 36 by type; the sender is the header's, and on a path
// that names its player (from != 0) it must be that machine's player.
void Drop_Vote_Dispatch(const u8* message, i32 length, i32 from);

// The 165-byte drop report of the machines under vote: their count, the
// execute frame of the session's last command, their names (at most 15
// characters and a zero) and online account numbers.
void Build_Drop_Report(u8 out[165]);

// The receive side's hooks for the vote's types and for the machines it
// voted out.
void Install_Drop_Vote();
