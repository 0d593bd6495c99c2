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

// The bits of both display lists, in list order, and their rows.
constexpr EffectIcon EFFECT_ICONS[] = {
    {0x4, 0, 831},         // timed bit 4
    {0x2, 0, 832},         // hidden
    {0x8000000, 0, 833},   // reflection
    {0x40000000, 0, 834},  // damage shield
    {0x100000, 0, 835},    // boost or haste
    {0x200000, 0, 836},    // mana burn
    {0x4000000, 0, 837},   // damage heals
    {0x10000000, 0, 838},  // transformed
    {0, 0x1, 839},         // strength
    {0, 0x2, 840},         // giant
    {0, 0x40, 841},        // absorption
    {0x8, 0, 842},         // charm
    {0x1, 0, 843},         // confusion
    {0x10, 0, 844},        // silence
    {0x800000, 0, 845},    // mind link
    {0x400000, 0, 846},    // display bit
    {0x80, 0, 847},        // display bit
    {0x40, 0, 848},        // root
    {0x200, 0, 849},       // wounded
    {0x20, 0, 850},        // stun
    {0x2000, 0, 851},      // command centre task
    {0x80000, 0, 852},     // weakness
    {0, 0x10, 853},        // shrink
    {0, 0x20, 854},        // slow
    {0, 0x80, 855},        // possessing
};

}  // namespace
}  // namespace info_area

const PanelButtonDef* Panel_EffectIcon(i64 effects1, i64 effects2) {
    for (const info_area::EffectIcon& e : info_area::EFFECT_ICONS)
        if ((e.mask1 && effects1 == e.mask1) || (e.mask2 && effects2 == e.mask2))
            return &ButtonList[e.row];
    return nullptr;
}
