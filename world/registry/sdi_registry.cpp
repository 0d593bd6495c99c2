/*
 * Keeps one list per team of SDI units, each node with the spotter that has reserved it. A unit is
 * registered under its team, SDI_AssignTarget gives a spotter a node, SDI_FireEffect orders the
 * reserved unit to attack a point, and SDI_ClearLock or SDI_ReleaseTarget frees the node again.
 * Registering takes a reference on the unit but none on the spotter, so a reservation must be
 * dropped before its spotter is destroyed. Counts and lists change together, since SDI_HasUnits
 * reads only the count.
 */
#include "world/registry/sdi_registry.h"

#include <new>

#include "core/defs/definitions.h"
#include "core/object/cmd.h"
#include "core/shell/fatal_error.h"
#include "core/tables/sfx_tables.h"
#include "engine/base/game_services.h"
#include "world/registry/registry_list.h"
#include "world/world_hooks.h"

u16 SDICount[SDI_TEAMS] = {};
SDINode* SDIHead[SDI_TEAMS] = {};
SDIHooks SDI_Hooks;

namespace {
constexpr u32 SDI_ADD_SITE = 99990350;
constexpr u32 SDI_REMOVE_SITES[] = {99990351, 99990352, 99990353};
constexpr i32 WHERE_ATTACK = 12000;
constexpr i32 FIRE_SFX_CODE = 38;

bool Valid_Team(i32 team) {
    return team >= 0 && team < SDI_TEAMS;
}

SDINode* Make_Node(K2Object* unit, K2Object* spotter, i32 code, const char* text) {
    auto* node = new (std::nothrow) SDINode{unit, spotter, nullptr};
    if (!node) Report_System_Error(code, "%s", text);
    return node;
}

void Append(i32 team, SDINode* node) {
    Append_Node(&SDIHead[team], node);
    ++SDICount[team];
}

i32 Mana_Cost() {
    return Load_Definition(SDI_WEAPON_ID)->GetManaCost();
}

// Only a spotter of the local team produces a message, so other players' failures stay silent
// here.
void Tell_Player(K2Object* spotter, i32 message) {
    if (spotter->GetTeam() == Local_Team() && SDI_Hooks.showMessageById)
        SDI_Hooks.showMessageById(message);
}

SDINode* Reserved_By(i32 team, K2Object* spotter) {
    if (!Valid_Team(team)) return nullptr;
    for (SDINode* node = SDIHead[team]; node; node = node->next)
        if (node->spotter == spotter) return node;
    return nullptr;
}
}  // namespace

// A unit whose team is outside 0 to 8 gets neither a node nor a reference.
void RegisterSDI(K2Object* unit) {
    i32 team = unit->GetTeam();
    if (!Valid_Team(team)) return;
    SDINode* node = Make_Node(unit, nullptr, 57942341, "NEW SDINode ERROR in RegisterSDI\n");
    unit->AddRef(0, SDI_ADD_SITE);
    Append(team, node);
}

// The team is used as an index unchecked; the loader has already matched it to one of the nine
// lists.
void LoadSDINode(K2Object* unit, K2Object* spotter) {
    Append(unit->GetTeam(),
           Make_Node(unit, spotter, 57942342, "NEW SDINode ERROR in LoadSDINode\n"));
}

// The unit's present team picks the list, so after a change of team SDI_ChangeTeam must have moved
// the node first.
void RemoveSDI(K2Object* unit) {
    i32 team = unit->GetTeam();
    if (!Valid_Team(team) || !SDIHead[team])
        Report_System_Error(8712513, "****NOT EXIST SDI UNIT**** in RemoveSDI\n");
    if (!SDIHead[team]->next && SDIHead[team]->unit != unit)
        Report_System_Error(923151, "INVALID OBJECT in RemoveSDI\n");
    NodePlace place = NODE_ONLY;
    SDINode* node = Unlink_Node(
        &SDIHead[team], unit, [](SDINode* n) { return n->unit; }, &place);
    if (!node) Report_System_Error(923154, "NOT EXIST OBJECT in RemoveSDI\n");
    unit->Release(0, SDI_REMOVE_SITES[place]);
    delete node;
    --SDICount[team];
}

void SDI_ChangeTeam(K2Object* unit, i32 from) {
    const i32 team = unit->GetTeam();
    // An unchanged team returns here and so keeps its reservation.
    if (!Valid_Team(from) || !Valid_Team(team) || from == team) return;
    NodePlace place = NODE_ONLY;
    SDINode* node = Unlink_Node(
        &SDIHead[from], unit, [](SDINode* n) { return n->unit; }, &place);
    if (!node) return;
    --SDICount[from];
    node->spotter = nullptr;
    node->next = nullptr;
    Append(team, node);
}

i32 SDI_AssignTarget(i32 team, K2Object* spotter) {
    if (!SDI_HasUnits(team)) {
        Tell_Player(spotter, SDI_MSG_NOT_READY);
        return 0;
    }
    i32 cost = Mana_Cost();
    i32 r = 0;
    // A reservation already held comes first: a built unit with enough energy succeeds at once. A
    // held unit that is not built only sets r to 2, and the search goes on to the free nodes.
    for (SDINode* node = SDIHead[team]; node; node = node->next) {
        if (node->spotter != spotter) continue;
        if (!node->unit->IsBuilt()) {
            r = 2;
        } else if (node->unit->GetMP() < cost) {
            // Its energy fell while it was held: the reservation goes and
            // nothing is launched.
            node->spotter = nullptr;
            Tell_Player(spotter, SDI_MSG_NOT_READY);
            return 0;
        } else {
            return 1;
        }
    }
    // Takes the first free unit that is built and has the energy. Otherwise the last free node
    // decides the message: too little energy leaves r at 1, enough energy but not built leaves 2.
    // With no free node, r stays as the first pass left it.
    for (SDINode* node = SDIHead[team]; node; node = node->next) {
        if (node->spotter) continue;
        r = 1;
        if (node->unit->GetMP() < cost) continue;
        if (node->unit->IsBuilt()) {
            node->spotter = spotter;
            return 1;
        }
        r = 2;
    }
    Tell_Player(spotter, r == 2 ? SDI_MSG_NOT_READY : SDI_MSG_NONE_FREE);
    return 0;
}

void SDI_FireEffect(i32 x, i32 y, i32 z, i32 team, K2Object* spotter) {
    SDINode* node = Reserved_By(team, spotter);
    if (!node) return;
    K2Object* u = node->unit;
    // Energy can fall between reserving and firing, so it is tested again; too little drops the
    // reservation and gives no command. After a launch the reservation stays until it is cleared
    // elsewhere.
    if (u->GetMP() < Mana_Cost()) {
        node->spotter = nullptr;
        Tell_Player(spotter, SDI_MSG_NOT_READY);
        return;
    }
    Cmd cmd{};
    cmd.code = WHERE_ATTACK;
    cmd.team = static_cast<u8>(u->GetTeam());
    cmd.unit = u->InstanceIndex();
    cmd.x = static_cast<i16>(x);
    cmd.y = static_cast<i16>(y);
    cmd.z = static_cast<i16>(z);
    u->SetCmd(&cmd);
    if (SDI_Hooks.createSFXAt) {
        // The effect appears at the firing unit, not at the target point.
        i16 at[3] = {};
        u->GetPositionRaw(at);
        SDI_Hooks.createSFXAt(GetSFXDefByCode(FIRE_SFX_CODE), at[0], at[1], at[2]);
    }
}

// Fatal when the team has no units or the unit is not in its list; a node without a spotter is
// simply left unreserved.
void SDI_ClearLock(K2Object* unit) {
    i32 team = unit->GetTeam();
    if (!SDI_HasUnits(team)) System_Error(2053383);
    for (SDINode* node = SDIHead[team]; node; node = node->next) {
        if (node->unit != unit) continue;
        node->spotter = nullptr;
        return;
    }
    System_Error(2053384);
}

i32 SDI_ReleaseTarget(K2Object* spotter) {
    SDINode* node = Reserved_By(spotter->GetTeam(), spotter);
    if (!node) return 0;
    node->spotter = nullptr;
    return 1;
}

i32 SDI_HasUnits(i32 team) {
    // The team is checked before it indexes the counts, so one out of range has no units.
    return Valid_Team(team) && SDICount[team] ? 1 : 0;
}

// Forgets the nodes without freeing them; SDI_FreeAll deletes them, but releases no references
// either.
void SDI_Reset() {
    for (i32 t = 0; t < SDI_TEAMS; ++t) {
        SDICount[t] = 0;
        SDIHead[t] = nullptr;
    }
}

void SDI_FreeAll() {
    for (i32 t = 0; t < SDI_TEAMS; ++t) {
        Free_Nodes(&SDIHead[t]);
        SDICount[t] = 0;
    }
}
