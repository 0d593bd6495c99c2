// Per-team lists of (definition id, kind) entries read from a map: what each
// team may build and research, and what it has from the start, when a game
// is played with the map's own settings. Slot 0 holds the entries for all
// teams, slots 1..8 those of teams 0..7.
#pragma once

#include <map>

#include "engine/files/file_layer.h"
#include "platform/types.h"

struct TeamIdNode {
    TeamIdNode* next;
    TeamIdNode* prev;
    i32 id;
    i32 kind;  // 1..3
    i32 value1;
    i32 value2;
};

class TeamIdList {
  public:
    static constexpr i32 SLOTS = 9;

    TeamIdList();

    // One pair or quad section: nine blocks numbered 0..8 in order. A block
    // out of order or an unknown kind stops the program, unless checking,
    // where it gives 0; a short read, or a block longer than the bytes left,
    // gives 0.
    i32 ReadPairs(FileHandle file, i32 checking = 0);
    i32 ReadQuads(FileHandle file, i32 checking = 0);
    // The kind stored for the id in the team's list (team -1: all teams;
    // outside -1..7: all teams too); 0 when absent.
    i32 Find(i32 team, i32 id);
    // Hands every research preset (kind 3) to its team.
    void ApplyToTeams();
    void FreeAll();

    // Kind 0 removes the id; 1..3 set it; any other kind is fatal.
    void SetKind(i32 team, i32 id, i32 kind);
    void SetValue(i32 team, i32 id, i32 which, i32 value);
    const TeamIdNode* Head(i32 slot) const { return heads_[slot]; }

  private:
    i32 ReadSection(FileHandle file, i32 values, i32 checking);
    TeamIdNode* Node(i32 slot, i32 id);
    TeamIdNode* Append(i32 slot, i32 id, i32 kind);

    TeamIdNode* heads_[SLOTS];
    TeamIdNode* tails_[SLOTS];
    // Each list's nodes, held by id, so reading a long list stays linear;
    // the links keep the order the ids first appeared in. A map may list as
    // many ids as its file holds: the nodes take no handles of the game's
    // heap, so no list can exhaust it.
    std::map<i32, TeamIdNode> byId_[SLOTS];
    TeamIdNode* cursor_;
};

extern TeamIdList Team_Id_List;

// What handing a research preset asks of the teams, above this library.
// Empty: there are no teams and nothing is handed.
struct TeamIdHooks {
    i32 (*teamCount)() = nullptr;
    // 1 when team i has a team object.
    i32 (*hasTeam)(i32 team) = nullptr;
    void (*addTechCount)(i32 team, i32 researchId, i32 n) = nullptr;
};
extern TeamIdHooks Team_Id_Hooks;
