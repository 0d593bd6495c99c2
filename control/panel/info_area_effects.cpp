// The icons of the displayed status effects: each bit of the unit's two
// effect display lists has a button row whose picture shows it.
#include "control/panel/battle_panel.h"
#include "control/panel/panel_tables.h"

namespace info_area {
namespace {

struct EffectIcon {
    u32 mask1;
    u32 mask2;
    i32 row;
};

// Every bit of both display lists and the row of its icon, so that the two
// effects a unit displays always show; the bits no effect of its own sets
// share the generic mark.
constexpr EffectIcon EFFECT_ICONS[] = {
    {0x2, 0, 840},         // hidden: stealthed
    {0x8000000, 0, 848},   // reflection: invulnerable
    {0x40000000, 0, 839},  // damage shield: shielded
    {0x100000, 0, 838},    // boost or haste: hasted
    {0x200000, 0, 834},    // mana burn: burning
    {0x4000000, 0, 845},   // damage heals: regenerating
    {0x10000000, 0, 835},  // transformed
    {0, 0x1, 844},         // strength: strengthened
    {0, 0x2, 849},         // giant
    {0, 0x40, 845},        // absorption: regenerating
    {0x8, 0, 841},         // charm: charmed
    {0x1, 0, 842},         // confusion: confused
    {0x10, 0, 846},        // silence: silenced
    {0x800000, 0, 850},    // mind link: marked
    {0x40, 0, 847},        // root: rooted
    {0x20, 0, 833},        // stun: stunned
    {0x80000, 0, 843},     // weakness: weakened
    {0, 0x10, 837},        // shrink
    {0, 0x20, 832},        // slow: slowed
    {0, 0x80, 836},        // possessing
    {0x200, 0, 831},       // wounded
    {0x4, 0, 850},         // the timed bit
    {0x400000, 0, 850},    // display bit
    {0x80, 0, 850},        // display bit
    {0x2000, 0, 850},      // the centre's task
};

}  // namespace
}  // namespace info_area

const PanelButtonDef* Panel_EffectIcon(i64 effects1, i64 effects2) {
    for (const info_area::EffectIcon& e : info_area::EFFECT_ICONS)
        if ((e.mask1 && effects1 == e.mask1) || (e.mask2 && effects2 == e.mask2))
            return &ButtonList[e.row];
    return nullptr;
}
