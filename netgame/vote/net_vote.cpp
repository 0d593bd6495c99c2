#include "netgame/vote/net_vote.h"

void InformCheater(i32, i32) {}

i32 Judge_Suspect_Votes(i32) {
    return 0;
}

void Apply_Cheater_Verdict(u32) {}

void Machines_ClearSuspects() {}

i32 Run_Vote_Command(i32, const Cmd*) {
    return 0;
}

void Net_Reset_Suspect_Reports() {}
