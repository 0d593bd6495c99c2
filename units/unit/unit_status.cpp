// The status words: pending bits, the two effect masks and their task
// locks, the battle panel's effect lists and progress, and the build timer.
#include "core/defs/object_def.h"
#include "units/unit/unit.h"

namespace {

// One entry of an effect display list: a bit of mask 1, or of mask 2.
struct DisplayBit {
    u32 bit;
    bool mask2;
};

// The order of entries is the priority, since First_Active stops at the first match: with 0x2 and
// 0x4 both set, 0x4 is the answer. Reordering changes what is displayed.
constexpr DisplayBit DISPLAY_LIST_1[] = {
    {0x4, false},      {0x2, false},      {0x8000000, false}, {0x40000000, false},
    {0x100000, false}, {0x200000, false}, {0x4000000, false}, {0x10000000, false},
    {0x1, true},       {0x2, true},       {0x40, true}};
constexpr DisplayBit DISPLAY_LIST_2[] = {
    {0x8, false},     {0x1, false},  {0x10, false},  {0x800000, false}, {0x400000, false},
    {0x80, false},    {0x40, false}, {0x200, false}, {0x20, false},     {0x2000, false},
    {0x80000, false}, {0x10, true},  {0x20, true},   {0x80, true}};

// The first active bit of the list; a mask-2 bit is given 32 bits up.
template <std::size_t N>
i64 First_Active(const DisplayBit (&list)[N], u32 m1, u32 m2) {
    for (const DisplayBit& d : list) {
        if (!d.mask2 && (m1 & d.bit)) return d.bit;
        // The shift keeps equal bits of the two masks apart: 0x1 of mask 2 comes out as
        // 0x100000000, 0x1 of mask 1 as 1. The widening must come first, because a 32-bit value
        // cannot be shifted by 32.
        if (d.mask2 && (m2 & d.bit)) return static_cast<i64>(d.bit) << 32;
    }
    return 0;
}

float Ratio(float progress, float total) {
    return total != 0.0f ? progress / total : 0.0f;
}

float Work_Ratio(WorkOrder* w) {
    return w ? Ratio(w->GetProgress(), w->GetTotal()) : 0.0f;
}

}  // namespace

void Unit::SetEffect(i32 m1, i32 m2) {
    effects1 |= static_cast<u32>(m1);
    effects2 |= static_cast<u32>(m2);
}

void Unit::SetPendingEffect(i32 bits) {
    pendingEffects |= static_cast<u32>(bits);
}

void Unit::ClearEffect(i32 m1, i32 m2) {
    effects1 &= ~static_cast<u32>(m1);
    effects2 &= ~static_cast<u32>(m2);
}

void Unit::ClearPendingEffect(i32 bits) {
    pendingEffects &= ~static_cast<u32>(bits);
}

// One shared bit in either mask is enough, and the answer is just 0 or 1; TestPendingEffect hands
// back the matching bits themselves.
i32 Unit::TestEffect(i32 m1, i32 m2) {
    return (effects1 & static_cast<u32>(m1)) || (effects2 & static_cast<u32>(m2));
}

i32 Unit::TestPendingEffect(i32 bits) {
    return static_cast<i32>(pendingEffects & static_cast<u32>(bits));
}

i64 Unit::GetEffectDisplay1() {
    return First_Active(DISPLAY_LIST_1, effects1, effects2);
}

i64 Unit::GetEffectDisplay2() {
    return First_Active(DISPLAY_LIST_2, effects1, effects2);
}

// Confusion, charm and silence.
void Unit::ClearMindEffects() {
    ClearEffect(0x19, 0);
}

// Locks live in words of their own, so locking a bit neither sets nor clears the effect of the
// same number.
void Unit::SetEffectLock(u32 m1, u32 m2) {
    effectTasks1 |= m1;
    effectTasks2 |= m2;
}

void Unit::ClearEffectLock(u32 m1, u32 m2) {
    effectTasks1 &= ~m1;
    effectTasks2 &= ~m2;
}

i32 Unit::TestEffectLock(u32 m1, u32 m2) const {
    return (effectTasks1 & m1) || (effectTasks2 & m2);
}

// The first of the unit's works in this order is the one the panel shows.
i32 Unit::GetProgressInfo(ProgressInfo* out) {
    out->ratio = 0.0f;
    out->value = 0;
    // A slot without a work order still reports its kind, with the ratio and value left at 0.
    auto work = [&](WorkSlot slot, i32 kind, bool third) {
        WorkOrder* w = workOrders[slot];
        out->ratio = Work_Ratio(w);
        if (third && w) out->value = w->GetThirdValue();
        return kind;
    };
    if (effects1 & 0x10000) return work(WORK_UPGRADE, 11, true);
    if (effects1 & 0x1000) {
        out->ratio = buildProgress;
        out->value = static_cast<i32>(buildProgress);
        return 7;
    }
    if (effects1 & 0x8000) return work(WORK_RESEARCH, 9, true);
    if (effects1 & 0x800) return work(WORK_MUTATE, 13, false);
    if (effects1 & 0x4000) return work(WORK_CLONE, 15, false);
    // A structure with this bit falls through to the tests below.
    if ((effects1 & 0x20000) && !IsStructure()) return ID() == 1127 ? 5 : 20;
    if (effects1 & 0x40000) {
        if (producer) {
            out->value = static_cast<u16>(producer->CurrentId());
            // The steps count down, so the ratio is turned round: 3 left of 12 gives 0.75. A total
            // of 0 makes Ratio answer 0 and the panel value 1.
            out->ratio = 1.0f - Ratio(static_cast<float>(producer->StepRemaining()),
                                      static_cast<float>(producer->StepTotal()));
        }
        return 22;
    }
    if (effects1 & 0x20000000) {
        out->ratio = chargeProgress;
        return 28;
    }
    if (effects1 & 0x2000000) {
        out->ratio = actionProgress;
        return 26;
    }
    return 5;
}

i32 Unit::ResetBuildTimer() {
    timedProgress = 0.0f;
    // The two constants multiply to about 1/60, so a build time of 120 gives a rate of about 2.
    progressRate = static_cast<float>(definition->GetBuildTime()) * 0.00055555557f * 30.0f;
    // Only a stopped task is restarted; with a running task or none, the progress and rate are
    // still reset and the answer is 0.
    if (idleTask && !idleTask->IsRunning()) return idleTask->Restart();
    return 0;
}
