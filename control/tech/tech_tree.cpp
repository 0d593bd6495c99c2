/*
 * Decides what a team may make by asking a chain of sources, where the first one with an answer
 * wins: the everything-allowed switch, the map settings, the rule for human research, and last the
 * requirement table. Answer_Before_Table covers all but the table's lists, and both public
 * questions start with it, so they differ only in how they treat a missing requirement. Owned
 * objects, completed techs and map settings come through hooks, and the table itself is only read.
 */
#include "control/tech/tech_tree.h"

#include "control/select/unit_control.h"
#include "control/tech/mfg_tech.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "units/build/build_hooks.h"

TechTreeHooks Tech_Tree_Hooks;

namespace {

constexpr i32 REQ_FIRST_HUMAN_RESEARCH = 20000;
constexpr i32 REQ_LAST_HUMAN_RESEARCH = 21099;
constexpr i32 REQ_AUTOMATION_LAB = 1503;
constexpr i32 REQ_MONASTERY = 1511;
constexpr i32 REQ_GUILD = 1508;
// The table has not decided yet.
constexpr i32 REQ_ASK_TABLE = -1;

bool Team_Owns_One(i32 team, i32 id) {
    return Tech_Tree_Hooks.countType && Tech_Tree_Hooks.countType(team, id) != 0;
}

bool Team_Has_Completed(i32 team, i32 id) {
    return Build_Hooks.techCount && Build_Hooks.techCount(team, id) != 0;
}

// A team index out of range or an empty team slot counts as not human, so its researches go by the
// table.
bool Tech_Team_Is_Human(i32 team) {
    const GameInfoManager* gim = GetGameInfoManager();
    if (!gim || team < 0 || team >= MAX_TEAMS || !gim->teams[team]) return false;
    return !gim->teams[team]->IsComputer();
}

// The answer of the switch, the map settings, a human team's research and a
// missing row; REQ_ASK_TABLE with the row when its lists decide.
i32 Answer_Before_Table(i32 team, i32 id, const RequirementRow** row) {
    const TechTreeHooks& h = Tech_Tree_Hooks;
    if (MFG_AllowAll) return 1;
    // A ban by the map settings is asked before a preset, so an id that is both is refused.
    if (h.isAllowedByMapSettings && !h.isAllowedByMapSettings(team, id)) return 0;
    if (h.isPresetByMapSettings && h.isPresetByMapSettings(team, id)) return 1;
    if (id >= REQ_FIRST_HUMAN_RESEARCH && id <= REQ_LAST_HUMAN_RESEARCH &&
        Tech_Team_Is_Human(team)) {
        // Only a research the selected unit's team already runs is refused.
        K2Object* first = GetFirstSelected();
        // With nothing selected no research can be found running, so the answer is yes.
        if (!first) return 1;
        return Build_Hooks.techState && Build_Hooks.techState(first->GetTeam(), id) != 0 ? 0 : 1;
    }
    *row = Find_Requirement_Row(id);
    return *row ? REQ_ASK_TABLE : 1;
}

// Returns the first id the team lacks. 0 can mean "nothing missing" because 0 also ends the list
// and is no id.
i32 First_Missing_Object(i32 team, const RequirementRow& row) {
    for (i32 k = 0; k < REQUIREMENT_LIST && row.required[k] != 0; ++k) {
        const i32 need = row.required[k];
        if (!Team_Owns_One(team, need)) return need;
    }
    return 0;
}

i32 First_Missing_Research(i32 team, const RequirementRow& row) {
    for (i32 k = 0; k < REQUIREMENT_LIST && row.researches[k] != 0; ++k) {
        const i32 need = row.researches[k];
        if (!Team_Has_Completed(team, need)) return need;
    }
    return 0;
}

}  // namespace

// The first row with the id wins. Id 0 is never found, as it closes the table, and index stays
// untouched without a match.
const RequirementRow* Find_Requirement_Row(i32 id, i32* index) {
    for (i32 i = 0; RequirementTable[i].id != 0; ++i) {
        if (RequirementTable[i].id != id) continue;
        if (index) *index = i;
        return &RequirementTable[i];
    }
    return nullptr;
}

i32 MFG_CanTeamMake(i32 team, i32 id) {
    const RequirementRow* row = nullptr;
    const i32 early = Answer_Before_Table(team, id, &row);
    if (early != REQ_ASK_TABLE) return early;
    // The lab's exception answers at once, without a look at the researches: a team lacking a
    // required object but owning a 1511 gets 1 for id 1503 and 0 for another id.
    if (First_Missing_Object(team, *row) != 0)
        return id == REQ_AUTOMATION_LAB &&
                       (Team_Owns_One(team, REQ_MONASTERY) || Team_Owns_One(team, REQ_GUILD))
                   ? 1
                   : 0;
    return First_Missing_Research(team, *row) == 0 ? 1 : 0;
}

// An early refusal, such as one by the map settings, returns 0 with missing still 0; only the
// result tells whether the id is allowed.
i32 CanTeamMakeWithReason(i32 team, i32 id, i32* missing) {
    *missing = 0;
    const RequirementRow* row = nullptr;
    const i32 early = Answer_Before_Table(team, id, &row);
    if (early != REQ_ASK_TABLE) return early;
    *missing = First_Missing_Object(team, *row);
    // Researches are looked at only when no object is missing, so an object is named first.
    if (*missing == 0) *missing = First_Missing_Research(team, *row);
    return *missing == 0 ? 1 : 0;
}

i32 GetProducerOf(i32 id, u8* kind) {
    const RequirementRow* row = Find_Requirement_Row(id);
    if (kind) *kind = row ? row->kind : 0;
    return row ? row->producer : 0;
}

i32 ListProductsOf(i32 producer, u8 kind, i32* out, i32 capacity, i32* count) {
    *count = 0;
    // The count is also the write index, so the scan ends before out could overflow.
    for (i32 i = 0; RequirementTable[i].id != 0 && *count < capacity; ++i) {
        const RequirementRow& row = RequirementTable[i];
        if (row.producer == producer && row.kind == kind) out[(*count)++] = row.id;
    }
    return *count > 0 ? 1 : 0;
}
