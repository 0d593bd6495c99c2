// A hero's modes: what leaving one and entering another change of the unit.
// The stance is kept only for the save; nothing else reads it.
#include "units/unit/unit.h"
#include "world/registry/destealth_units.h"

namespace {

constexpr i32 HERO_MODE_COUNT = 8;
constexpr i8 STANCE_KEPT = -1;
constexpr i32 MODE_BONUS = 30;

struct HeroModeRow {
    // On leaving: the status bits cleared, the stat bonus change, and
    // whether a registered revealing unit is taken off the list.
    u32 leaveClear1, leaveClear2;
    i32 leaveBonus;
    bool leaveReveal;
    // On entering: the stance, the status bits set, the stat bonus change,
    // and whether the unit starts to reveal hidden units.
    i8 stance;
    u32 enterSet2;
    i32 enterBonus;
    bool enterReveal;
};

constexpr HeroModeRow HERO_MODES[HERO_MODE_COUNT] = {
    {0, 0, 0, false, STANCE_KEPT, 0, 0, false},           // 0
    {0, 0, 0, true, 0, 0, 0, true},                       // 1 reveals
    {0x2, 0, 0, false, 1, 0, 0, false},                   // 2
    {0, 0, 0, false, 0, 0, 0, false},                     // 3 rests
    {0, 0x4, 0, false, 0, 0x4, 0, false},                 // 4
    {0, 0, -MODE_BONUS, false, 1, 0, MODE_BONUS, false},  // 5
    {0, 0, 0, false, 2, 0, 0, false},                     // 6
    {0, 0x8, 0, false, 2, 0x8, 0, false},                 // 7
};

// Modes above 7 store only themselves.
const HeroModeRow* Mode_Row(u8 mode) {
    return mode < HERO_MODE_COUNT ? &HERO_MODES[mode] : nullptr;
}

}  // namespace

void Unit::Leave_Mode(u8 mode) {
    const HeroModeRow* row = Mode_Row(mode);
    if (!row) return;
    if (row->leaveReveal && detector) RemoveDeStealthUnit(this);
    ClearEffect(static_cast<i32>(row->leaveClear1), static_cast<i32>(row->leaveClear2));
    statBonus = static_cast<u8>(statBonus + row->leaveBonus);
}

// A unit that reveals already (one of a revealing kind turned hero) is not
// put on the list twice.
void Unit::Enter_Mode(u8 mode) {
    const HeroModeRow* row = Mode_Row(mode);
    if (!row) return;
    if (row->enterReveal && !detector) AddDeStealthUnit(this);
    if (row->stance != STANCE_KEPT) heroStance = static_cast<u8>(row->stance);
    SetEffect(0, static_cast<i32>(row->enterSet2));
    statBonus = static_cast<u8>(statBonus + row->enterBonus);
}

void Unit::SetMode(i32 mode) {
    const u8 next = static_cast<u8>(mode);
    Leave_Mode(heroMode);
    Enter_Mode(next);
    heroMode = next;
}
