// Unpacking a received list. The list is outside input: every field that
// could make a later step fail or touch the wrong object is checked first,
// and a refused list changes nothing.
#include <cstring>

#include "control/command/cmd_list.h"
#include "control/command/cmd_list_tail.h"
#include "core/defs/definitions.h"
#include "core/defs/le_bytes.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/cmd_refs.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "units/unit/decoy_unit.h"
#include "world/map/map.h"
#include "world/map/map_terrain.h"

CmdListHooks Cmd_List_Hooks;

i32 Is_Made_Kind(i32 id) {
    return id == MARKER_KIND || Is_Unit_Definition(id);
}

namespace {

K2Object* Object_At(i32 index) {
    if (index < 0 || index >= _gMaxInstances || !InstTbl) return nullptr;
    return Index2Ptr(index);
}

bool Is_Team(i32 n) {
    GameInfoManager* g = GetGameInfoManager();
    return g && n >= 0 && n < g->teamCount;
}

bool Is_Machine(i32 n) {
    GameInfoManager* g = GetGameInfoManager();
    return g && n >= 0 && n < g->machineCount;
}

// A destination the spreading can use: on a terrain cell with a ground tile.
bool On_Map(i32 x, i32 y) {
    i32 column = 0;
    i32 row = 0;
    if (!CurrentMap || !Terrain_Cell_Of(x, y, &column, &row)) return false;
    K2Object* tile = nullptr;
    CurrentMap->GetGroundHeight(x, y, &tile);
    return tile != nullptr;
}

// The numbers the always-valid codes carry in place of objects: teams,
// machines and definition ids must name something of this game, and what
// makes a unit must name a unit or structure kind.
bool Numbers_Known(const Cmd& c) {
    switch (c.code) {
        case 1001:
        case 1002:
            return Is_Unit_Definition(c.param1);
        case 9002:  // the actor builds it and gives its team
            return Is_Made_Kind(c.param1) && Object_At(c.unit) != nullptr;
        case 2005:
        case 2006:
        case 11001:
        case 11003:
        case 11004:
        case 11005:
            return Is_Machine(c.unit);
        case 5023:
        case 5024:
        case 5025:
            return Is_Team(c.unit) && Is_Team(c.param1);
        case 11000:
        case 11002:
            return Is_Team(c.unit);
        default:
            return true;
    }
}

// The actors and the objects a list names must be in the table; the actors
// of an ordinary code must be units.
bool Objects_Known(const Cmd* cmds, i32 n) {
    i32 code = cmds[0].code;
    if (IsAlwaysValidCommand(code)) {
        for (i32 i = 0; i < n; ++i)
            if (!Numbers_Known(cmds[i])) return false;
        return true;
    }
    i32 category = Cmd_Category(code);
    if (Cmd_HasActorList(code)) {
        for (i32 i = 0; i < n; ++i) {
            K2Object* actor = Object_At(cmds[i].unit);
            if (!actor || !actor->IsUnit()) return false;
            // A selection holds each unit once; spreading a unit twice would
            // insert it into the map twice.
            for (i32 j = 0; j < i; ++j)
                if (cmds[j].unit == cmds[i].unit) return false;
        }
    }
    // The tail is common: checking the first command checks them all.
    if (IsTargetCommand(code) && cmds[0].param1 >= _gMaxInstances) return false;
    if (category == 7 && cmds[0].param3 >= _gMaxInstances) return false;
    if ((code == 4013 || code == 4016) && !Object_At(cmds[0].param1)) return false;
    return true;
}

bool Spreads(i32 code) {
    return code == 3000 || (code >= 3003 && code <= 3007) || code == 4013 || code == 4016;
}

void Set_To_Position(Cmd* c, i32 index) {
    i16 at[3];
    Index2Ptr(index)->GetPosition(at);
    c->x = at[0];
    c->y = at[1];
    c->z = at[2];
}

void Spread(Cmd* cmds, i32 n) {
    if (Cmd_List_Hooks.filterDestination) Cmd_List_Hooks.filterDestination(cmds, n);
}

// One appended command of the exchange codes: the target is told to take
// the actor.
Cmd Exchange(const Cmd& from, i32 code, u8 kind) {
    Cmd c{};
    c.team = from.team;
    c.executeTick = from.executeTick;
    c.delivery = kind;
    c.code = code;
    c.unit = from.param1;
    c.param1 = from.unit;
    return c;
}

// Appends the commands of 4006/4007/4011/4012; returns the new count.
i32 Expand(Cmd* out, i32 n) {
    i32 code = out[0].code;
    if (code == 4006 || code == 4011) {
        i32 added = code == 4006 ? 4007 : 4012;
        for (i32 j = 0; j < n; ++j) out[n + j] = Exchange(out[j], added, j == 0 ? 0 : 1);
        return 2 * n;
    }
    if ((code == 4007 || code == 4012) && n > 0) {
        out[n] = Exchange(out[0], code == 4007 ? 4006 : 4011, out[0].delivery);
        return n + 1;
    }
    return n;
}

}  // namespace

i32 CmdList2Cmd(Cmd* out, const u8* list, i32 size, i32* count) {
    *count = 0;
    if (size < CMD_LIST_HEADER_SIZE) return 0;
    i32 n = CmdList_Count(list);
    i32 code = CmdList_Code(list);
    i32 category = Cmd_Category(code);
    u8 kind = list[CMD_LIST_KIND];
    if (n > CMD_LIST_MAX_COMMANDS || code <= 0 || category < 1 || category > 12 || kind > 2 ||
        Cmd_PacketSize(list) > size)
        return 0;

    const u8* tail = list + CMD_LIST_HEADER_SIZE + (Cmd_HasActorList(code) ? 2 * n : 0);
    for (i32 i = 0; i < n; ++i) {
        Cmd& c = out[i];
        ClearCmd(&c);
        c.team = list[CMD_LIST_ISSUER];
        c.executeTick = CmdList_Tick(list);
        c.delivery = kind;
        c.code = code;
        if (Cmd_HasActorList(code)) c.unit = Peek_U16(list + CMD_LIST_HEADER_SIZE + 2 * i);
        Cmd_UnpackTail(&c, tail, category);
    }
    if (n == 0) return 1;
    if (!Objects_Known(out, n)) return 0;

    if (code == 4013 || code == 4016)
        for (i32 i = 0; i < n; ++i) Set_To_Position(&out[i], out[i].param1);
    if (Spreads(code) && !On_Map(out[0].x, out[0].y)) return 0;

    if (Spreads(code)) Spread(out, n);
    if (code == 3003) {
        for (i32 i = 0; i < n; ++i) {
            i16 at[3];
            Index2Ptr(out[i].unit)->GetPosition(at);
            out[i].param1 = at[0];
            out[i].param2 = at[1];
            out[i].param3 = at[2];
        }
    }
    *count = Expand(out, n);
    return 1;
}

namespace {

bool Is_Research_Definition(i32 id) {
    return id >= 20000 && id <= 21099 && Find_Definition(id) != nullptr;
}

// The orders that name a definition in their first parameter must name one
// of their kind: a unit or structure to make or change into, a research or
// upgrade to run, a structure for a worker to build. The cancel of an
// upgrade (6005) carries nothing on the wire: it cancels what runs.
bool Names_Its_Definition(const Cmd& c) {
    switch (c.code) {
        case 5000:
        case 5003:
        case 5008:
        case 5009:
            return Is_Unit_Definition(c.param1) != 0;
        case 5001:
        case 5002:
            return Is_Research_Definition(c.param1);
        case 9000: {
            K2Object* actor = Object_At(c.unit);
            if (!actor || actor->IsStructure()) return true;
            return c.param1 >= 1501 && c.param1 <= 1999 && Is_Unit_Definition(c.param1);
        }
        default:
            return true;
    }
}

}  // namespace

i32 IsCmdListInvalid(const Cmd* cmds, i32 n) {
    for (i32 i = 0; i < n; ++i) {
        const Cmd& c = cmds[i];
        if (IsAlwaysValidCommand(c.code)) continue;
        i32 category = Cmd_Category(c.code);
        if (Cmd_HasActorList(c.code)) {
            K2Object* actor = Object_At(c.unit);
            if (!actor || !actor->IsUnit()) return 1;
        }
        if (IsTargetCommand(c.code) && !Object_At(c.param1)) return 1;
        if (category == 7 && !Object_At(c.param3)) return 1;
        if (!Names_Its_Definition(c)) return 1;
    }
    return 0;
}
