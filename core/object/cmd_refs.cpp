/*
 * Turns an order's code into the set of instance indexes it names, then checks those objects or
 * counts references on them. Refs_Of is the one place that maps a category to the actor, first and
 * third parameter, and validation, the existence test and the reference functions all read it.
 * Cmd_AddTargetRefs and Cmd_ReleaseTargetRefs must see the same code and indexes for an order, or
 * the objects' counts drift; the census walks the same set.
 */
#include "core/object/cmd_refs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/object/ref_census.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"

namespace {
// Sorted: searched by halves.
constexpr i32 ALWAYS_VALID[] = {1001, 1002, 2002, 2003, 2005,  2006,  2007,  2010,  5016,  5017,
                                5023, 5024, 5025, 9002, 11000, 11001, 11002, 11003, 11004, 11005};

// The objects of a category: the actor, the first and the third parameter.
struct CategoryRefs {
    bool actor;
    bool param1;
    bool param3;
};

// Code 7003 is category 7 and names all three objects, 3001 names the actor alone, and 11000 falls
// to the default and names none. A new category that holds objects must be added here, or its
// orders pass unchecked and take no references.
CategoryRefs Refs_Of(i32 code) {
    switch (Cmd_Category(code)) {
        case 2:
        case 4:
        case 8:
            return {true, true, false};
        case 7:
            return {true, true, true};
        case 3:
        case 5:
        case 6:
        case 9:
        case 10:
        case 12:
            return {true, false, false};
        default:
            return {false, false, false};
    }
}

// The object at an index, null for a free slot or an index outside the
// table: a reference is only ever taken on or given back to a live record.
K2Object* Object_At(i32 index) {
    // An order may carry any number as an index, so the range is tested before the table is read.
    if (index < 0 || index >= _gMaxInstances) return nullptr;
    return Index2Ptr(index);
}

// The error-report codes of the two reference-count diagnostics.
constexpr i32 REPORT_REFCOUNT_ZERO = 3735551;
constexpr i32 REPORT_INVALID_REFCOUNT = 6542323;

// The hook is optional: with none installed the diagnostic is dropped.
void Send_Diagnostic(i32 code, const char* text) {
    if (Fatal_Report_Hooks.sendErrorReport) Fatal_Report_Hooks.sendErrorReport(code, text);
}

// A named object of the order: missing is a broken order (fatal), removed
// makes it invalid.
bool Target_Lives(const Cmd* cmd, i32 index, i32 which, i32 callerCode) {
    K2Object* o = Object_At(index);
    if (!o) {
        Report_System_Error(0, "NULL PTR in ValidCommand [%d][%d]%d, %d", cmd->code, index, which,
                            callerCode);
    }
    // Life state 1 is an object already removed that still occupies its slot.
    return o->GetLifeState() != 1;
}
}  // namespace

i32 IsTargetCommand(i32 code) {
    i32 c = Cmd_Category(code);
    return c == 2 || c == 4 || c == 7 || c == 8;
}

// The binary search relies on the table's ascending order; a code inserted out of place could be
// missed.
i32 IsAlwaysValidCommand(i32 code) {
    return std::binary_search(std::begin(ALWAYS_VALID), std::end(ALWAYS_VALID), code);
}

// The tests run from cheapest to most specific: exempt codes, categories without an actor, the
// actor itself, then its targets. A removed object quietly yields 0, while an empty slot is
// reported as a system error, so orders from outside go through Cmd_NamesExistingObjects first.
i32 ValidCommand(const Cmd* cmd, i32 callerCode) {
    if (IsAlwaysValidCommand(cmd->code)) return 1;
    CategoryRefs refs = Refs_Of(cmd->code);
    if (!refs.actor) return 1;
    if (!Target_Lives(cmd, cmd->unit, 1, callerCode)) return 0;
    K2Object* actor = Object_At(cmd->unit);
    // An actor still in the table with no reference left is refused, and a diagnostic records it.
    if (actor->GetRefCount() < 1) {
        char text[128];
        std::snprintf(text, sizeof text, "ValidCmd, ID() = %d, RefCount = %d, action = %d, %d",
                      actor->ID(), actor->GetRefCount(), cmd->code, callerCode);
        Send_Diagnostic(REPORT_INVALID_REFCOUNT, text);
        return 0;
    }
    if (refs.param1 && !Target_Lives(cmd, cmd->param1, 2, callerCode)) return 0;
    if (refs.param3 && !Target_Lives(cmd, cmd->param3, 3, callerCode)) return 0;
    return 1;
}

// Only presence in the table counts here: a removed object that still has its slot passes, and
// ValidCommand turns it down later.
i32 Cmd_NamesExistingObjects(const Cmd* cmd) {
    if (IsAlwaysValidCommand(cmd->code)) return 1;
    CategoryRefs refs = Refs_Of(cmd->code);
    if (refs.actor && !Object_At(cmd->unit)) return 0;
    if (refs.param1 && !Object_At(cmd->param1)) return 0;
    if (refs.param3 && !Object_At(cmd->param3)) return 0;
    return 1;
}

// Each named role takes its own reference, so an order whose actor and first parameter are the
// same object adds two, and the release gives two back. Empty slots are skipped.
void Cmd_AddTargetRefs(const Cmd* cmd) {
    CategoryRefs refs = Refs_Of(cmd->code);
    if (!refs.actor) return;
    if (K2Object* actor = Object_At(cmd->unit)) {
        // Only orders without a target object are reported here, and the reference is still taken
        // afterwards.
        if (!refs.param1 && actor->GetRefCount() < 1) {
            char text[128];
            std::snprintf(text, sizeof text, "RefCount = 0, ID = %d, act = %d, MID = %d",
                          actor->ID(), cmd->code, cmd->team);
            Send_Diagnostic(REPORT_REFCOUNT_ZERO, text);
        }
        actor->AddRef(0, 0);
    }
    if (refs.param1)
        if (K2Object* o = Object_At(cmd->param1)) o->AddRef(0, 0);
    if (refs.param3)
        if (K2Object* o = Object_At(cmd->param3)) o->AddRef(0, 0);
}

// Must name the same roles as Cmd_AddTargetRefs, or the census disagrees with the counts really
// held.
void Cmd_CountTargetRefs(const Cmd* cmd, RefCensus& census) {
    CategoryRefs refs = Refs_Of(cmd->code);
    if (!refs.actor) return;
    census.Add(Object_At(cmd->unit));
    if (refs.param1) census.Add(Object_At(cmd->param1));
    if (refs.param3) census.Add(Object_At(cmd->param3));
}

// Each index is looked up just before its own release, so a slot that is empty by then is skipped.
void Cmd_ReleaseTargetRefs(const Cmd* cmd) {
    CategoryRefs refs = Refs_Of(cmd->code);
    if (!refs.actor) return;
    if (K2Object* actor = Object_At(cmd->unit)) actor->Release(0, 0);
    if (refs.param1)
        if (K2Object* o = Object_At(cmd->param1)) o->Release(0, 0);
    if (refs.param3)
        if (K2Object* o = Object_At(cmd->param3)) o->Release(0, 0);
}
