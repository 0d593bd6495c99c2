/*
 * Keeps nine lists of ids, each id with a kind and two values, filled from map sections and looked
 * up by team. A node lives in its slot's std::map for lookup by id and is also linked in order of
 * first appearance. ReadPairs and ReadQuads share ReadSection, which stores through SetKind and
 * SetValue, so a repeated id changes its entry instead of adding a second. Reading adds to what is
 * already there; FreeAll empties the lists.
 */
#include "world/map/team_id_list.h"

#include "core/shell/fatal_error.h"
#include "world/map/map_read.h"

TeamIdList Team_Id_List;
TeamIdHooks Team_Id_Hooks;

namespace {

// Team -1 gives slot 0, team 0 slot 1 and team 7 slot 8; others, such as 8 or -5, fall back to
// slot 0.
i32 Slot_Of(i32 team) {
    return team >= -1 && team <= 7 ? team + 1 : 0;
}

constexpr i32 FIRST_RESEARCH = 20000;
constexpr i32 LAST_RESEARCH = 21999;

}  // namespace

TeamIdList::TeamIdList() : heads_{}, tails_{}, cursor_(nullptr) {}

// The pointer holds until this id is erased, as std::map does not move its nodes; the next and
// prev links depend on that.
TeamIdNode* TeamIdList::Node(i32 slot, i32 id) {
    const auto found = byId_[slot].find(id);
    return found == byId_[slot].end() ? nullptr : &found->second;
}

// The id must not be in the slot yet: emplace would give back the old node, which would then be
// linked a second time.
TeamIdNode* TeamIdList::Append(i32 slot, i32 id, i32 kind) {
    TeamIdNode* node =
        &byId_[slot].emplace(id, TeamIdNode{nullptr, tails_[slot], id, kind, 0, 0}).first->second;
    if (tails_[slot])
        tails_[slot]->next = node;
    else
        heads_[slot] = node;
    tails_[slot] = node;
    return node;
}

void TeamIdList::SetKind(i32 team, i32 id, i32 kind) {
    const i32 slot = Slot_Of(team);
    TeamIdNode* node = Node(slot, id);
    if (kind == 0) {
        if (!node) return;
        if (node->prev)
            node->prev->next = node->next;
        else
            heads_[slot] = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            tails_[slot] = node->prev;
        // The cursor must let go before erase destroys the node.
        if (cursor_ == node) cursor_ = nullptr;
        byId_[slot].erase(id);
        return;
    }
    if (kind < 1 || kind > 3) System_Error(2053301);
    if (node)
        node->kind = kind;
    else
        Append(slot, id, kind);
}

void TeamIdList::SetValue(i32 team, i32 id, i32 which, i32 value) {
    const i32 slot = Slot_Of(team);
    TeamIdNode* node = Node(slot, id);
    if (!node) {
        // A new id starts at kind 1. With which 1, value 7 and id 500, the node ends with value1 7
        // and value2 100; with another which, value replaces that 100.
        node = Append(slot, id, 1);
        node->value2 = id <= 100000 ? 100 : 2;
    }
    (which == 1 ? node->value1 : node->value2) = value;
}

i32 TeamIdList::ReadSection(FileHandle file, i32 values, i32 checking) {
    const i64 entrySize = 4 * values;
    for (i32 n = 0; n < SLOTS; ++n) {
        i32 number = 0;
        i32 count = 0;
        if (!Read_I32(file, &number)) return 0;
        if (number != n) {
            if (checking) return 0;
            System_Error(values == 2 ? 2053302 : 2053303);
        }
        // A block is its number, a count and its entries; 3 quads need 3 * 16 = 48 bytes.
        if (!Read_I32(file, &count) || count < 0 || count * entrySize > Bytes_Left(file)) return 0;
        for (i32 k = 0; k < count; ++k) {
            i32 v[4] = {};
            for (i32 i = 0; i < values; ++i)
                if (!Read_I32(file, &v[i])) return 0;
            if (checking && (v[1] < 0 || v[1] > 3)) return 0;
            // Block n belongs to team n - 1, so block 0 goes to slot 0. Entries are stored as they
            // are read and stay if a later read fails.
            SetKind(n - 1, v[0], v[1]);
            if (values == 4) {
                SetValue(n - 1, v[0], 1, v[2]);
                SetValue(n - 1, v[0], 2, v[3]);
            }
        }
    }
    return 1;
}

i32 TeamIdList::ReadPairs(FileHandle file, i32 checking) {
    return ReadSection(file, 2, checking);
}

i32 TeamIdList::ReadQuads(FileHandle file, i32 checking) {
    return ReadSection(file, 4, checking);
}

i32 TeamIdList::Find(i32 team, i32 id) {
    TeamIdNode* node = Node(Slot_Of(team), id);
    if (!node) return 0;
    cursor_ = node;
    return node->kind;
}

// Teams 0 to 7 get the presets of their own slot only, not those of slot 0.
void TeamIdList::ApplyToTeams() {
    const i32 count = Team_Id_Hooks.teamCount ? Team_Id_Hooks.teamCount() : 0;
    for (i32 team = 0; team < SLOTS && team < count; ++team) {
        if (!Team_Id_Hooks.hasTeam || !Team_Id_Hooks.hasTeam(team)) continue;
        // Team 8 has no list of its own and walks the all-teams list.
        for (TeamIdNode* n = heads_[Slot_Of(team)]; n; n = n->next)
            if (n->kind == 3 && n->id >= FIRST_RESEARCH && n->id <= LAST_RESEARCH &&
                Team_Id_Hooks.addTechCount)
                Team_Id_Hooks.addTechCount(team, n->id, 1);
    }
}

void TeamIdList::FreeAll() {
    for (i32 slot = 0; slot < SLOTS; ++slot) {
        heads_[slot] = tails_[slot] = nullptr;
        byId_[slot].clear();
    }
    cursor_ = nullptr;
}
