/*
 * Answers whether a unit acts for its own team: one effect test over both masks turns a match into
 * 0.
 */
#include "ai/search/ai_targets.h"
#include "core/object/k2object.h"

namespace {
constexpr i32 ATTACKS_ALL = 0x1;
constexpr i32 ATTACKS_ALLIES = 0x8;
constexpr i32 HELD_BY_CONTROL = 0x80;
constexpr i32 HOLDS_CONTROL = 0x8000;
}  // namespace

i32 AI_IsUnderOwnControl(K2Object* unit) {
    return unit->TestEffect(ATTACKS_ALL | ATTACKS_ALLIES, HELD_BY_CONTROL | HOLDS_CONTROL) ? 0 : 1;
}
