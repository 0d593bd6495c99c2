// The bullets' share of the reference census of a loaded game: a flying
// bullet holds itself, its owner and what its mover chases; an instant
// impact's task holds the object the bullet is aimed at.
#include "core/instance/instance_table.h"
#include "core/object/ref_census.h"
#include "core/sched/scheduler.h"
#include "effects/bullet/bullet.h"
#include "units/move/movement.h"

namespace {

void Count_Bullet_References(RefCensus& census) {
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1))
        if (auto* b = dynamic_cast<Bullet*>(InstTbl[i])) b->Count_References(census);
    For_Each_Ring_Task([&](Task* t) {
        if (t->job != Bullet::ArriveInstant) return;
        auto* b = dynamic_cast<Bullet*>(static_cast<K2Object*>(t->firstArg));
        if (b) census.Add(b->InstantTarget());
    });
}

}  // namespace

void Bullet::Count_References(RefCensus& census) {
    if (lifeState == 0) census.Add(this);
    census.Add(owner);
    if (mover) census.Add(mover->GetTargetObject());
}

void Install_Bullet_Ref_Counter() {
    Add_Ref_Counter(Count_Bullet_References);
}
