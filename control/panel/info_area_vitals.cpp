// The information area's name, points and bars: hit points, mana,
// experience and level, and the amounts of resource sites and ore places.
#include <cstdio>

#include "control/panel/info_area.h"
#include "control/select/player_control.h"
#include "control/text/text_tables.h"
#include "core/object/k2object.h"
#include "core/shell/game_fonts.h"
#include "ui/text/text_measure.h"
#include "units/worker/resource_sites.h"

namespace info_area {

namespace {

constexpr i32 MECH_ELEPHANT = 1117;
constexpr i32 EXPERIENCE_SHOWN_PER = 10;  // experience is shown in tens

// The next level's experience.
i64 Next_Level(i64 level) {
    // Level 0 needs 2 * 1 * 250 = 500, level 1 needs 1500 and level 2 needs 3000.
    return (level + 2) * (level + 1) * 250;
}

// "value/maximum" in the points' place: right-aligned for units, from the
// rectangle's left for structures and the mobile centre.
void Points_Text(Container* area, K2Object* u, Rect r, i64 value, i64 maximum) {
    // Two 64-bit numbers with signs, the slash and the terminator take 42 bytes at most, so
    // nothing is cut.
    char text[64];
    std::snprintf(text, sizeof text, "%lld/%lld", static_cast<long long>(value),
                  static_cast<long long>(maximum));
    if (u->IsStructure() || u->ID() == MCC)
        Text(area, r, text);
    else
        Text_Right(area, r, VALUE_RIGHT, text);
}

// An amount of ore or Ki with its bar in the hit points' place.
void Amount(Container* area, K2Object* u, i32 amount, i32 capacity) {
    Points_Text(area, u, HP_TEXT, amount, capacity);
    // The bar stops at its full frame while the text shows the amount as it is. An amount of 30 in
    // a capacity of 40 gives 630 / 40, frame 15.
    Row_Picture(area, ROW_BAR, HP_BAR, Bar_Frame(amount, capacity));
}

}  // namespace

void Name(Container* area, K2Object* u) {
    const char* name = GetUnitNameOf(u);
    if (name == nullptr) return;
    Rect r = NAME;
    // A name 100 wide starts at 109 + 87 / 2 = 152. One wider than the span gets a negative half
    // and starts left of NAME.x, so it still spreads to both sides.
    r.x = NAME.x + (NAME_SPAN - Font_StringWidth(SystemFont, name)) / 2;
    Text(area, r, name, Style::HIGHLIGHT);
}

void Hit_Points(Container* area, K2Object* u) {
    Row_Picture(area, ROW_HP_ICON, HP_ICON);
    Points_Text(area, u, HP_TEXT, u->GetHP(), u->GetMaxHP());
    Row_Picture(area, ROW_BAR, HP_BAR, Bar_Frame(u->GetHP(), u->GetMaxHP()));
}

void Mana(Container* area, K2Object* u) {
    const i32 maximum = u->GetMaxMP();
    // A unit without mana gets no icon, text or bar; this also tells it apart from a unit whose
    // mana has run out, which shows 0 and an empty bar.
    if (maximum == 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d", u->GetMP(), maximum);
    Row_Picture(area, ROW_MP_ICON, MP_ICON);
    // Mana is right-aligned for structures too, unlike the hit points, which go through
    // Points_Text.
    Text_Right(area, MP_TEXT, VALUE_RIGHT, text);
    Row_Picture(area, ROW_BAR, MP_BAR, Bar_Frame(u->GetMP(), maximum));
}

void Experience(Container* area, K2Object* u) {
    // All four conditions must hold: a hero, not a structure, not this one kind, and a team that
    // CanUsePlayerControl accepts.
    if (!u->IsHero() || u->IsStructure() || u->ID() == MECH_ELEPHANT ||
        !CanUsePlayerControl(u->GetTeam()))
        return;
    // Both numbers are scaled before use, so text and bar agree. With 740 points at level 1 the
    // text is "74/150" and the bar's frame is 74 * 21 / 150 = 10.
    const i64 shown = u->GetExperience() / EXPERIENCE_SHOWN_PER;
    const i64 next = Next_Level(u->GetLevel()) / EXPERIENCE_SHOWN_PER;
    char text[64];
    std::snprintf(text, sizeof text, "%lld/%lld", static_cast<long long>(shown),
                  static_cast<long long>(next));
    Row_Picture(area, ROW_EXP_ICON, EXP_ICON);
    Text_Right(area, EXP_TEXT, VALUE_RIGHT, text);
    Row_Picture(area, ROW_BAR, EXP_BAR, Bar_Frame(shown, next));
}

void Level(Container* area, K2Object* u) {
    if (u->IsStructure() || u->ID() == MCC) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", u->GetLevel());
    Text(area, LEVEL_LABEL, "Level ");
    Text(area, LEVEL_VALUE, text);
}

bool Resource_Site(Container* area, K2Object* u) {
    const i32 id = u->ID();
    // Returns before adding anything, so the caller can go on to other elements for a unit that is
    // no site.
    if (!Is_Ki_Site_Kind(id) && id != ORE_DEPOSIT) return false;
    Row_Picture(area, id == ORE_DEPOSIT ? ROW_ORE_LABEL : ROW_KI_LABEL, HP_ICON);
    // The kind decides the result, not the cast: a site kind that is not a KiOre shows its label
    // without an amount and still returns true.
    if (auto* site = dynamic_cast<KiOre*>(u))
        Amount(area, u, site->GetOreAmount(), site->GetOreCapacity());
    return true;
}

bool Ore_Place(Container* area, K2Object* u) {
    // An ore place is known by its class, not by its kind number as the sites are.
    auto* place = dynamic_cast<OrePlace*>(u);
    if (place == nullptr) return false;
    Text(area, HP_ICON, "Ore");
    Amount(area, u, place->GetOreAmount(), place->GetOreCapacity());
    return true;
}

}  // namespace info_area
