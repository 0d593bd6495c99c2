/*
 * Creates units and puts them on the map for a builder, for a team with a destination, or at a
 * given place, and makes blank ones for the object factories. The creators share one path:
 * construct the object of the id's class, join it to a team, place it, then register, order,
 * announce and equip it. A refused placement discards the unit before those later steps, which
 * count on its being on the map. Class makers and unit hooks come from shared tables whose entries
 * may be empty. The rest refreshes a team's units and measures a kind's first shape.
 */
#include "units/unit/unit_factory.h"

#include <cstdio>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/shape/shape.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"
#include "units/motion/motion_cache.h"
#include "units/orders/order_codes.h"
#include "units/status/control_effects.h"
#include "units/unit/sdi_unit.h"
#include "units/unit/structure_turret.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_pick_dest.h"
#include "units/unit/work_create.h"

namespace {

constexpr i32 GM_EVENT_UNIT_CREATED = 2;
constexpr i32 MSG_CANNOT_PLACE = 28067;
constexpr i32 ORDER_STAND = 6000;
constexpr i32 MARKER_UNIT = 1990;
constexpr i32 MOTHERSHIP = 1104;
constexpr i32 MARKER_SPELL = 2123;
// Must stay the same bit that Unit::Release_Reservation tests and clears in pendingEffects.
constexpr i32 RESERVED_COST = 0x800;
constexpr u32 DISCARD_SITE = 99995142;
constexpr i32 PANEL_UNIT_BUILDING = 20;
constexpr i32 PANEL_STRUCTURE_PRODUCING = 19;

// C1: the object of the id's class; null when it cannot be allocated.
Unit* Construct(i32 id, UnitFactory factory, bool* classBuilt) {
    const UnitClass c = UnitClassFor(id, factory);
    // classBuilt turns false when the class has no maker and a plain Unit stands in for it; Finish
    // then skips the parts.
    const UnitClassMaker& maker = Unit_Class_Makers[c];
    *classBuilt = c == CLASS_UNIT || maker.create;
    if (maker.create) return maker.create(static_cast<u16>(id));
    return new Unit(static_cast<u16>(id));
}

// C2: units face a random way, in hundredths of a radian.
void Random_Heading(Unit* u, i32 id) {
    // 628 hundredths are just under a full turn of 2 pi, so headings run from 0 to 6.27. No random
    // number is drawn here for other ids.
    if (id >= 1001 && id <= 1500) u->SetHeading(static_cast<float>(GameRandom() % 628) * 0.01f);
}

// C3 to C5: team, the team's upgrades, and ready for orders.
void Join_Team(Unit* u, i32 id, i32 team, bool upgrades) {
    // The team is set before sight is worked out. The upgrades are added to the unit's HP and MP,
    // so a second call would add them again.
    u->SetTeamIndex(team);
    if (upgrades) {
        if (Unit_Hooks.hitPointUpgrade) u->ChangeHP(Unit_Hooks.hitPointUpgrade(team, id));
        if (Unit_Hooks.manaUpgrade) u->ChangeMP(Unit_Hooks.manaUpgrade(team, id), 0);
    }
    u->Select();
    u->UpdateShareSight();
}

// A whole order from zero, replacing the unit's queue.
void Give_Order(Unit* u, i32 code, i32 tick, i32 x = 0, i32 y = 0, i32 z = 0) {
    Cmd c{};
    c.code = code;
    c.team = static_cast<u8>(u->GetTeam());
    c.unit = u->InstanceIndex();
    c.executeTick = tick;
    c.x = static_cast<i16>(x);
    c.y = static_cast<i16>(y);
    c.z = static_cast<i16>(z);
    u->SetCmd(&c);
}

// C7: units and turrets start standing.
void Stand_Order(Unit* u, i32 id) {
    // Ids 1001 to 1500 get the order whatever their kind; from 1501 to 1999 just the turrets do.
    if (id < 1001 || id > 1999) return;
    if (id <= 1500 || u->IsTurretKind()) Give_Order(u, ORDER_STAND, Net_Get_Execute_Frame());
}

// C8: the computer players hear of the new unit.
void Announce(Unit* u) {
    if (!Unit_Hooks.postGmEvent) return;
    i16 p[3];
    u->GetPosition(p);
    Unit_Hooks.postGmEvent(GM_EVENT_UNIT_CREATED, u->GetTeam(), u->InstanceIndex(), p[0], p[1],
                           p[2]);
}

bool Team_Exists(i32 team) {
    GameInfoManager* info = GetGameInfoManager();
    if (!info) return false;
    for (i32 i = 0; i < info->teamCount; ++i)
        if (info->teams[i] && info->teams[i]->Number() == team) return true;
    return false;
}

// C9 and C10: a mothership's parts, a hero's stored items.
void Finish(Unit* u, i32 id, bool classBuilt) {
    if (id == MOTHERSHIP && classBuilt) u->CreateParts(2);
    const i32 team = u->GetTeam();
    if (Team_Exists(team) && u->IsHero() && Unit_Hooks.equipHeroItems)
        Unit_Hooks.equipHeroItems(team, u);
}

// For a unit refused its place: it gets life state 1, as in Destroy, and is released. The null
// result lets a creator return it directly.
Unit* Discard(Unit* u) {
    u->SetLifeState(1);
    u->Release(0, DISCARD_SITE);
    return nullptr;
}

// The producing structure shows its production image while it builds.
void Show_Production_Image(K2Object* b) {
    ObjectDef* d = b->GetDefinition();
    if (!d) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "Load_Definition Error in Unit::comdResearch(%d)\n", b->ID());
        System_Error_Msg(13013);
    }
    const i32 image = d->GetParamBG();
    if (image == 0 || !Unit_Hooks.attachProductionImage) return;
    if (!Unit_Hooks.attachProductionImage(b, image)) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "new FXImg(%d) ERROR in Unit::ProcessBuild(%d)\n", image, b->ID());
        System_Error_Msg(5002);
    }
}

void Structure_Built_By(Unit* u, i32 builder) {
    // The index is stored even when it is -1 or names nobody; the building mark and the panel
    // event below need an object behind it.
    u->SetBuilderIndex(builder);
    if (builder == -1) return;
    K2Object* b = Index2Ptr(builder);
    if (!b) return;
    b->SetEffect(static_cast<i32>(BUILDING), 0);
    if (b->IsStructure()) Show_Production_Image(b);
    // Selection is local to a machine, so this branch touches the panel and leaves the units
    // alone.
    if (Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(b) && Unit_Hooks.panelEvent)
        Unit_Hooks.panelEvent(b->IsStructure() ? PANEL_STRUCTURE_PRODUCING : PANEL_UNIT_BUILDING);
}

}  // namespace

Unit* CreateUnit(i32 builder, i32 id, u32 xy, i32 z, i32 team) {
    bool classBuilt = false;
    Unit* u = Construct(id, FACTORY_CREATE_UNIT, &classBuilt);
    if (!u) System_Error(2053590);
    Random_Heading(u, id);
    Join_Team(u, id, team, id != MARKER_UNIT);

    K2Object* b = builder != -1 ? Index2Ptr(builder) : nullptr;
    // The reservation goes before placement, so the builder loses it even when the unit is then
    // refused. Clearing the bit keeps it from being released a second time.
    if (b && b->TestPendingEffect(RESERVED_COST)) {
        if (Unit_Hooks.releaseReservation) Unit_Hooks.releaseReservation(b->GetTeam(), b);
        b->ClearPendingEffect(RESERVED_COST);
    }

    // The builder's index is held just while Place runs; after that a structure gets it back
    // through Structure_Built_By, and other units leave here with -1.
    u->Set_Builder_Raw(builder);
    if (!u->Place(xy, z)) {
        if (Unit_Hooks.showMessageToPlayer) Unit_Hooks.showMessageToPlayer(team, MSG_CANNOT_PLACE);
        return Discard(u);
    }
    u->Set_Builder_Raw(-1);

    if (id == MARKER_UNIT) {
        // A list may name a builder where the installation has no marker
        // spell: nothing is charged then.
        const ObjectDef* spell = Find_Definition(MARKER_SPELL);
        // Charged after placement, so a refused marker costs nothing; a builder with life state 1
        // is not charged.
        if (b && b->GetLifeState() != 1 && spell) b->ChangeMP(-spell->GetManaCost(), 0);
        return u;
    }
    RegisterDeStealthByType(u);
    if (id != 1140 && id != 1141) Stand_Order(u, id);
    // Ids 1501 to 1999 are not announced on this path, whereas CreateUnitAt announces whatever it
    // has placed.
    if (id <= 1500 || id >= 2000) Announce(u);
    if (u->IsStructure()) Structure_Built_By(u, builder);
    Finish(u, id, classBuilt);
    return u;
}

// Sends the unit off at once: a move to the target takes the place of the standing order the other
// two creators use, and no random heading is drawn. A failed construction returns null here
// instead of raising a system error.
Unit* CreateUnitForTeam(u32 xy, i32 z, u32 targetXY, i32 targetZ, i32 id, i32 team) {
    bool classBuilt = false;
    Unit* u = Construct(id, FACTORY_CREATE_UNIT_FOR_TEAM, &classBuilt);
    if (!u) return nullptr;
    Join_Team(u, id, team, true);
    if (!u->Place(xy, z)) return Discard(u);
    RegisterDeStealthByType(u);
    if (id >= 1000 && id <= 1499) Announce(u);
    Give_Order(u, ORDER_MOVE, 0, Packed_X(targetXY), Packed_Y(targetXY), targetZ);
    Finish(u, id, classBuilt);
    return u;
}

Unit* CreateUnitAt(i32 id, u32 xy, i32 z, i32 team, i32 placement, i32 dormant) {
    bool classBuilt = false;
    Unit* u = Construct(id, FACTORY_CREATE_UNIT_AT, &classBuilt);
    if (!u) System_Error(2053591);
    u->SetDormant(dormant);
    Random_Heading(u, id);
    Join_Team(u, id, team, true);
    if (!u->ProcessBuild(xy, z, placement, 0)) return Discard(u);
    RegisterDeStealthByType(u);
    if (u->IsTurretKind() && Unit_Hooks.addDeStealthUnit) Unit_Hooks.addDeStealthUnit(u);
    Stand_Order(u, id);
    Announce(u);
    if (id == MARKER_UNIT) return u;
    Finish(u, id, classBuilt);
    return u;
}

K2Object* MakeUnit(u16 id) {
    const UnitClassMaker& maker = Unit_Class_Makers[UnitClassFor(id, FACTORY_MAKE_UNIT)];
    // The object is made without an id, team or place; a class with no makeEmpty gives a plain
    // Unit.
    Unit* u = maker.makeEmpty ? maker.makeEmpty() : new Unit();
    if (!u) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "MakeUnit ERROR[%d]", id);
        System_Error_Msg(538262);
    }
    return u;
}

// The scan ends once every live object has been seen.
void Team_RefreshUnits(i32 team) {
    i32 seen = 0;
    // Empty slots do not count as seen: with three live objects in slots 0, 4 and 9, the loop
    // stops after slot 9.
    for (i32 i = 0; i < _gMaxInstances && seen < _InstCount; ++i) {
        K2Object* o = InstTbl[i];
        if (!o) continue;
        ++seen;
        if (o->IsUnit() && o->GetTeam() == team) o->RefreshFromTeam();
    }
}

i32 GetDefaultEffectArea(i32 id, i32* width, i32* height) {
    if (id < 1001 || id > 1999) return 0;
    ObjectDef* d = Load_Definition(static_cast<u16>(id));
    if (!d) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "Load_Definition Error in GetDefaultEffectArea(%d)\n", id);
        System_Error_Msg(38883);
    }
    // Holds a name of 11 characters, the 4 of .MOT and the closing zero; a longer name would be
    // cut short.
    char file[16];
    std::snprintf(file, sizeof file, "%s.MOT", d->GetName());
    Motion* m = Get_Motion(id, file);
    if (!m) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "MotionLoad Error in GetDefaultEffectArea(%d)\n", id);
        System_Error_Msg(38884);
    }
    // The same first shape from which GetPathRect takes its box when the definition has no area.
    Shape* s = m->GetShape(1, 1, 1);
    if (!s) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "NULL shape in GetDefaultEffectArea(%d)\n", id);
        System_Error_Msg(38885);
    }
    *width = s->GetWidth();
    *height = s->GetHeight();
    return 1;
}

namespace {
// A transformed unit has the transformed kind but keeps the class (and the
// saved fields) of the kind it was before the spell.
u16 Unit_Made_As_Kind(K2Object* o) {
    if (o->IsUnit() && o->TestEffect(Effect_Bits(EFFECT_TRANSFORMED), 0))
        return static_cast<u16>(o->GetKindCopy());
    return o->ID();
}
}  // namespace

void Install_Unit_Factories() {
    K2Object_Factories.MakeUnit = MakeUnit;
    // Belongs with MakeUnit: it reports the kind whose class the object was built as, since a
    // transformed unit's present ID could lead to another class.
    K2Object_Factories.MadeAsKind = Unit_Made_As_Kind;
    Install_Unit_PickDest_Hooks();
    Install_SDI_Unit();
    Install_Structure_Turret();
}
