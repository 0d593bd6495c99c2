// What the timed status effects change on the unit at their start, and undo
// at their end or once another operation cleared their bit.
#include "core/defs/object_def.h"
#include "units/orders/order_codes.h"
#include "units/status/status_effect.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"

namespace {

constexpr i32 STAT_STEP = 5;
constexpr i32 GIANT_STAT = 20;
constexpr i32 SHRUNK_FROM_ZERO = -5;
constexpr float SHRINK_SCALE = 0.7f;
constexpr float SHRINK_UNDO = 1.4285714285714286f;
constexpr float SLOW_FACTOR = 0.2f;
constexpr float SLOW_UNDO = 5.0f;
constexpr float HASTE_FACTOR = 2.0f;
constexpr float HASTE_UNDO = 0.5f;
// A kind whose definition flags are exactly this grows twice as large.
constexpr i32 TALL_GIANT_FLAGS = 32;
// Mask 1: work that a stun must not cut short.
constexpr u32 CHANGING_KIND = 0x800;

}  // namespace

void Unit::Scale_With_Shadow(float factor) {
    SetScale(GetScaleX() * factor, GetScaleY() * factor);
    if (!shadow) return;
    shadow->SetScale(shadow->GetScaleX() * factor, shadow->GetScaleY() * factor);
    shadow->SetPosition(Pack_XY(x, y + movementLink), z);
}

void Unit::Change_Status(StatusChange change, bool undo) {
    const bool tall = definition && definition->GetFlags() == TALL_GIANT_FLAGS;
    switch (change) {
        case StatusChange::WEAKNESS:
            statModifier = static_cast<i16>(statModifier + (undo ? STAT_STEP : -STAT_STEP));
            break;
        case StatusChange::STRENGTH:
            statModifier = static_cast<i16>(statModifier + (undo ? -STAT_STEP : STAT_STEP));
            break;
        case StatusChange::SHIELD:
            if (!undo) shieldAbsorbed = 0;
            break;
        case StatusChange::STUN:
            if (undo) {
                Select();
                break;
            }
            if (!(effects1 & (BUILDING | CHANGING_KIND))) newOrder = 1;
            Deselect();
            UpdateMotionState();
            break;
        case StatusChange::GIANT:
            statModifier = static_cast<i16>(statModifier + (undo ? -GIANT_STAT : GIANT_STAT));
            Scale_With_Shadow(undo ? (tall ? 0.5f : 2.0f / 3.0f) : (tall ? 2.0f : 1.5f));
            break;
        case StatusChange::SHRINK:
            if (undo)
                statModifier =
                    static_cast<i16>(statModifier == SHRUNK_FROM_ZERO ? 0 : statModifier * 2);
            else
                statModifier =
                    static_cast<i16>(statModifier == 0 ? SHRUNK_FROM_ZERO : statModifier / 2);
            Scale_With_Shadow(undo ? SHRINK_UNDO : SHRINK_SCALE);
            break;
        case StatusChange::SLOW:
            speedMultiplier *= undo ? SLOW_UNDO : SLOW_FACTOR;
            break;
        case StatusChange::HASTE:
            speedMultiplier *= undo ? HASTE_UNDO : HASTE_FACTOR;
            break;
        case StatusChange::WATCH:
            if (undo) Select();
            break;
        case StatusChange::NONE:
            break;
    }
}

// A build or change of kind that a stun held goes on at once.
void Unit::Resume_Interrupted_Work() {
    const bool build = (effects1 & BUILDING) && currentOrder.code == ORDER_BUILD;
    const bool change = (effects1 & CHANGING_KIND) && currentOrder.code == ORDER_CHANGE;
    if (!(build || change) || orderPhase == 0) return;
    Deselect();
    Process();
}
