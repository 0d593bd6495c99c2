#include "sim/sim_state_hash.h"

#include <cstring>

#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/hero_in_production.h"
#include "ai/team/team.h"
#include "ai/trigger/trigger.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "effects/bullet/bullet.h"
#include "effects/fximg/fximg.h"
#include "effects/light/sfx_light_effects.h"
#include "effects/sfx/sfx_hash.h"
#include "units/unit/hero_fight.h"
#include "units/unit/unit.h"
#include "world/events/map_events.h"
#include "world/map/map.h"
#include "world/path/path_map.h"
#include "world/registry/deattack_regions.h"
#include "world/registry/destealth_units.h"
#include "world/registry/sdi_registry.h"

namespace {

// The instance table with the whole free-index stack (a new object's index
// depends on it), then each object as its save writes it, less what only
// drawing reads.
void Hash_Instances(SaveLoadManager& digest, StateHash& h) {
    h.Add(_InstCount);
    h.Add(InstFreeTop);
    if (InstFreeTop >= 0) h.Bytes(InstFreeStack, static_cast<std::size_t>(InstFreeTop + 1) * 2);
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
        K2Object* o = InstTbl[i];
        if (!o) continue;
        h.Add(i);
        h.Add(o->ID());
        h.Add(o->GetMajorType());
        h.Add(o->GetRefCount());
        if (o->IsUnit())
            static_cast<Unit*>(o)->Hash_State(h);
        else
            o->SL(&digest);
    }
}

// Each cell's flag and occupant: an object by its instance index, a tile
// (which has none) as -2. The grid is most of the digest's fields, so its
// bytes are gathered in a local run and fed a run at a time: the stream is
// the one a field at a time would give. The walk reads the grid's own
// cells, below columns * rows, and nothing else: the address checks on
// every cell of every tick's walk are left out, as they cost more than the
// walk.
DIGEST_UNTRACED __attribute__((no_sanitize("address"))) void Hash_Path_Map(StateHash& h) {
    if (!Path_Map) return;
    const PathMap& m = *Path_Map;
    h.Add(m.insertedCount);
    constexpr std::size_t RUN = 4096;
    constexpr std::size_t CELL_MAX = 2 + sizeof(i32);
    u8 run[RUN];
    std::size_t used = 0;
    const i32 cells = m.columns * m.rows;
    for (i32 k = 0; k < cells; ++k) {
        const PathMapCell& c = m.cells[k];
        if (used > RUN - CELL_MAX) {
            h.Bytes(run, used);
            used = 0;
        }
        run[used++] = c.flag;
        run[used++] = c.object ? 1 : 0;
        if (c.object) {
            const i32 occupant = c.object->IsTile() ? -2 : c.object->InstanceIndex();
            std::memcpy(run + used, &occupant, sizeof occupant);
            used += sizeof occupant;
        }
    }
    h.Bytes(run, used);
}

// Each team as it saves itself (resources, tables, bases, groups and their
// units), then the hooks with their counts and due ticks, the mission
// script, the heroes in production and the hero duels. Which team is this
// machine's own is not shared state, nor are the duels it counts for its
// player: every machine of a battle hashes the teams as if none were.
void Hash_Teams_And_Hooks(SaveLoadManager& digest, StateHash& h) {
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* t = Team_At(i);
        if (!t) continue;
        h.Add(i);
        const auto local = t->isLocal;
        const i32 won = t->duelOutcome1;
        const i32 lost = t->duelOutcome0;
        t->isLocal = 0;
        t->duelOutcome1 = t->duelOutcome0 = 0;
        t->DoSL(&digest);
        t->isLocal = local;
        t->duelOutcome1 = won;
        t->duelOutcome0 = lost;
    }
    if (GmAI_Manager) GmAIManager_SL(&digest);
    SLMissionScript(&digest);
    HeroInProduction_SL(&digest);
    gHeroFightManager.Hash_State(h);
}

// The map's object grid and event table, and the registries of no-attack
// regions, detectors and SDI structures.
void Hash_Map_And_Registries(SaveLoadManager& digest) {
    if (CurrentMap) CurrentMap->SL(&digest);
    SLGameMapVar(&digest);
    SLDeAttackRegions(&digest);
    SLDeStealthUnits(&digest);
    SDI_DoSL(&digest);
}

}  // namespace

void Feed_Game_State(StateHash& h) {
    // The objects name their tasks by number, one ring walk each without it.
    const TaskNumbering numbering;
    h.Add(GameTick);
    h.Add(Game_Rand_State());
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    Hash_Instances(digest, h);
    Hash_Path_Map(h);
    Hash_Map_And_Registries(digest);
    SLTaskList(&digest);
    Hash_SFX_Effects(&digest);
    Hash_Teams_And_Hooks(digest, h);
    Hash_Light_Effects(h);
    Hash_FXImg(h);
}

u64 Hash_Game_State() {
    StateHash h;
    Feed_Game_State(h);
    return h.Value();
}
