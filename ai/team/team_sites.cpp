// The team's searches for drop-off buildings, resource sites and villages.
// Sites and villages belong to the neutral team; the searches over every
// live unit walk the instance table in index order, the others a team's
// unit list in list order.
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/team_search.h"
#include "ai/team/unit_run.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"

namespace {

bool Is_Drop_Off(i32 id) {
    return id == 1515 || id == 1548 || id == 1550;
}
bool Is_Ki_Site(i32 id) {
    return id == 1556 || id == 1557 || id == 1558;
}
bool Is_Ore_Site(i32 id) {
    return id == 1559;
}
bool Is_Village(i32 id) {
    return id == 1567 || id == 1711 || id == 1806;
}
bool Any(K2Object*) {
    return true;
}

// The first codes of the five walks over the neutral team's list; each
// walk reports a missing node, a missing unit and a dead unit apart.
constexpr i32 WALK_NEUTRAL_ORE_SITE = 2053511;
constexpr i32 WALK_KI_SITES_NEAR = 2053514;
constexpr i32 WALK_ORE_SITES_NEAR = 2053517;
constexpr i32 WALK_KI_SITES_NEAR_BASES = 2053520;
constexpr i32 WALK_ORE_SITES_NEAR_BASES = 2053523;

// Calls visit(unit) for each unit of the neutral team's list; false when
// there is no neutral team.
template <class Visit>
bool Walk_Neutral(i32 firstCode, Visit visit) {
    GameInfoManager* gim = GetGameInfoManager();
    Team* neutral = gim ? gim->FindNeutralTeam() : nullptr;
    if (!neutral) return false;
    static const char* const texts[3] = {"Neutral team list ERROR [1]\n",
                                         "Neutral team list ERROR [2]\n",
                                         "Neutral team list ERROR [3]\n"};
    const i32 codes[3] = {firstCode, firstCode + 1, firstCode + 2};
    Walk_Team_Strict(static_cast<const TeamRecord*>(neutral), codes, texts, visit);
    return true;
}

// The neutral team's sites of a kind within reach of a point (2D), with
// their resource left when asked.
i32 Count_Sites_Near(i32 walk, const i16* at, bool ki, i32 onlyWithResource) {
    i32 n = 0;
    Walk_Neutral(walk, [&](K2Object* u) {
        if (ki ? !Is_Ki_Site(u->ID()) : !Is_Ore_Site(u->ID())) return;
        if (onlyWithResource && (ki ? u->GetResource2() : u->GetResource1()) == 0) return;
        i16 p[3];
        u->GetPosition(p);
        if (Distance_2D(at, p) <= SITE_SEARCH_RADIUS) ++n;
    });
    return n;
}

// The nearest unmarked, unoccupied KI site within reach; failing that the
// last marked one met.
K2Object* Ki_Site_Search(K2Object* except, const i16* at, bool flat, i32 onlyWithKi) {
    Nearest nearest;
    K2Object* lastMarked = nullptr;
    Walk_Live_Units(Is_Ki_Site, [&](K2Object* o) {
        if (o == except || o->GetDockState() != 0) return;
        if (onlyWithKi && o->GetResource2() == 0) return;
        i16 p[3];
        o->GetPosition(p);
        const i32 d = flat ? Distance_2D(at, p) : Distance_3D(at, p);
        if (d > SITE_SEARCH_RADIUS) return;
        if (o->GetMark() != 0)
            lastMarked = o;
        else
            nearest.Offer(o, d);
    });
    return nearest.best ? nearest.best : lastMarked;
}

// The nearest live unit of the kind within reach, other than except, that
// passes the test.
template <class Test>
K2Object* Nearest_Of_Kind(K2Object* except, const i16* at, bool flat, bool (*isKind)(i32),
                          Test test) {
    Nearest nearest;
    Walk_Live_Units(isKind, [&](K2Object* o) {
        if (o == except || !test(o)) return;
        i16 p[3];
        o->GetPosition(p);
        const i32 d = flat ? Distance_2D(at, p) : Distance_3D(at, p);
        if (d <= SITE_SEARCH_RADIUS) nearest.Offer(o, d);
    });
    return nearest.best;
}

}  // namespace

K2Object* TeamRecord::FindNearestDropOff(K2Object* unit) const {
    const TeamRecord* team = Team_At(unit->GetTeam());
    if (!team) Report_System_Error(37823772, "team Ptr Null\n");
    i16 at[3];
    unit->GetPosition(at);
    Nearest nearest;
    Walk_Run(team, NULL_IN_RUN, [&](UnitNode* n) {
        K2Object* o = n->unit;
        if (!Is_Drop_Off(o->ID()) || o->GetLifeState() == 1) return false;
        i16 p[3];
        o->GetPosition(p);
        nearest.Offer(o, Distance_3D(at, p));
        return false;
    });
    return nearest.best;
}

K2Object* TeamRecord::FindNearestDropOffAt(u32 xy, i32 z) const {
    const i16 at[3] = {Point_X(xy), Point_Y(xy), static_cast<i16>(z)};
    Nearest nearest;
    Walk_Live_Units(Is_Drop_Off, [&](K2Object* o) {
        if (o->GetTeam() != teamNumber || !o->IsBuilt()) return;
        i16 p[3];
        o->GetPosition(p);
        nearest.Offer(o, Distance_3D(at, p));
    });
    return nearest.best;
}

K2Object* TeamRecord::FindNearestKiSite(K2Object* unit, i32 onlyWithKi) {
    i16 at[3];
    unit->GetPosition(at);
    return Ki_Site_Search(unit, at, true, onlyWithKi);
}

K2Object* TeamRecord::FindKiSiteNear(const i16* position) {
    return Ki_Site_Search(nullptr, position, false, 0);
}

K2Object* TeamRecord::FindNearestOreSite(K2Object* unit, i32 onlyWithOre) {
    i16 at[3];
    unit->GetPosition(at);
    return Nearest_Of_Kind(unit, at, true, Is_Ore_Site,
                           [&](K2Object* o) { return !onlyWithOre || o->GetResource1() != 0; });
}

K2Object* TeamRecord::FindOreSiteNear(const i16* position) {
    return Nearest_Of_Kind(nullptr, position, false, Is_Ore_Site, Any);
}

K2Object* TeamRecord::FindVillageNear(const i16* position) {
    return Nearest_Of_Kind(nullptr, position, false, Is_Village, Any);
}

K2Object* TeamRecord::FindVillageNearUnit(K2Object* unit) {
    i16 at[3];
    unit->GetPosition(at);
    return Nearest_Of_Kind(unit, at, false, Is_Village, Any);
}

K2Object* TeamRecord::FindNeutralOreSite(K2Object* unit, i32 onlyWithOre) {
    i16 at[3];
    unit->GetPosition(at);
    Nearest unmarked;
    Nearest marked;
    Walk_Neutral(WALK_NEUTRAL_ORE_SITE, [&](K2Object* u) {
        if (!Is_Ore_Site(u->ID()) || (onlyWithOre && u->GetResource1() == 0)) return;
        i16 p[3];
        u->GetPosition(p);
        const i32 d = Distance_2D(at, p);
        if (d > SITE_SEARCH_RADIUS) return;
        (u->GetMark() != 0 ? marked : unmarked).Offer(u, d);
    });
    return unmarked.best ? unmarked.best : marked.best;
}

i32 TeamRecord::CountKiSitesNear(K2Object* unit, i32 onlyWithKi) {
    i16 at[3];
    unit->GetPosition(at);
    return Count_Sites_Near(WALK_KI_SITES_NEAR, at, true, onlyWithKi);
}

i32 TeamRecord::CountOreSitesNear(K2Object* unit, i32 onlyWithOre) {
    i16 at[3];
    unit->GetPosition(at);
    return Count_Sites_Near(WALK_ORE_SITES_NEAR, at, false, onlyWithOre);
}

// A site near two bases counts for each.
i32 TeamRecord::CountKiSitesNearBases(i32 onlyWithKi) const {
    i32 n = 0;
    for (const Base* b : bases)
        if (b) n += Count_Sites_Near(WALK_KI_SITES_NEAR_BASES, b->centre, true, onlyWithKi);
    return n;
}

i32 TeamRecord::CountOreSitesNearBases(i32 onlyWithOre) const {
    i32 n = 0;
    for (const Base* b : bases)
        if (b) n += Count_Sites_Near(WALK_ORE_SITES_NEAR_BASES, b->centre, false, onlyWithOre);
    return n;
}
