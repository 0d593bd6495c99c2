// The one record of what kind of game runs and who takes part in it.
#pragma once

#include "core/shell/game_players.h"
#include "platform/types.h"

enum GameType : i32 { GAME_NONE = 0, GAME_CAMPAIGN = 1, GAME_NETWORK = 2, GAME_SKIRMISH = 3 };

class GameInfoManager {
  public:
    void Reset();
    void DeleteAll();
    void AddTeam(Team* team);
    void AddMachine(Machine* machine);
    Machine* FindRemoteMachine() const;
    Team* FindNeutralTeam() const;
    i32 CountHumanTeams() const;
    u8 TallySuspectVotes() const;
    i32 SL(SaveLoadManager* s);

    i32 gameType;
    i32 subType;
    i32 teamCount;
    Team* teams[MAX_TEAMS];
    i32 machineCount;
    Machine* machines[MAX_MACHINES];
    Team* localTeam;
    Machine* localMachine;
    u8 reserved;
    i32 remoteMachineCount;

  private:
    i32 SL_Machines(SaveLoadManager* s);
    i32 SL_Teams(SaveLoadManager* s);
    i32 SL_Locals(SaveLoadManager* s);
};

i32 CreateGameInfoManager();
GameInfoManager* GetGameInfoManager();
i32 ResetGameInfoManager();
i32 ClearGameInfoManager();
i32 DeleteGameInfoManager();
i32 SLGameInfoManager(SaveLoadManager* s);
// Whether the game running is a network game.
bool Is_Network_Game();

// The local team's status line, its allies' (or all teams') and the game clock.
void DrawTeamStatusAndClock(i32 x, i32 y);
// The clock text of a tick: 30 ticks make a second whatever the game speed.
void Format_Game_Clock(char* out, u32 size, u32 tick);

struct LadderDetails {
    i32 ownAverage;
    i32 opponentAverage;
    i32 rating;
    i32 sessionValue;
    float expected;
    float k;
};
// result 1 win, 2 loss; 0 for another result or when no opponent has a rating.
i32 Calc_Ladder_Rating(i32 myTeam, i32 result, i32* newRating, LadderDetails* details);
