// Resources given back and held aside: reservations taken when a builder
// commits to a structure and returned when it is placed, lost or changes team.
#include "ai/team/team.h"
#include "engine/base/game_services.h"

i32 TeamRecord::AddResources(i32 addKi, i32 addOre, i32 addFood) {
    AddKi(addKi);
    AddOre(addOre);
    AddFood(addFood);
    return 1;
}

i32 TeamRecord::ReserveResource(i32 id, i32 needKi, i32 needOre, i32 needFood) {
    if (!HasResources(needKi, needOre, needFood)) return 0;
    for (Reservation& r : reservations) {
        if (r.id != -1) continue;
        SpendResources(needKi, needOre, needFood);
        r = {id, needKi, needOre, needFood};
        return 1;
    }
    return 0;
}

i32 TeamRecord::ReleaseReservation(i32 id) {
    // -1 marks a free slot, never a reservation.
    if (id == -1) return 0;
    for (Reservation& r : reservations) {
        if (r.id != id) continue;
        AddResources(r.ki, r.ore, r.food);
        r = {-1, 0, 0, 0};
        return 1;
    }
    return 0;
}

i32 Team_AddResourceByKind(i32 index, i32 kind, i32 amount) {
    if (kind < 1 || kind > 3) Report_System_Error(49835, "Team_AddResourceByKind: kind %d\n", kind);
    TeamRecord* t = Team_At(index);
    if (!t) return 0;
    if (kind == 1) t->AddKi(amount);
    if (kind == 2) t->AddOre(amount);
    if (kind == 3) t->AddFood(amount);
    return 1;
}
