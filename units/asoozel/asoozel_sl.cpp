// The AsoozelMir classes' saved parts after the unit's block.
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/asoozel/asoozel_mir_a.h"
#include "units/asoozel/asoozel_mir_b.h"

namespace {

constexpr i32 ASOOZEL_SL_BODY_CODE = 971212;
constexpr i32 ASOOZEL_SL_OWN_CODE = 9141212;

// Saving: a failure of part n (2 the unit's body, 3 its own fields) is fatal.
i32 Asoozel_Checked(i32 ok, i32 code, i32 part, i32 kind, SaveLoadManager* s) {
    if (ok) return 1;
    if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
    Report_System_Error(code, "AsoozelMir::SL ERROR%d[%d]", part, kind);
}

// A saved instance index: -1 for none, else a unit of the class.
template <class T>
bool Resolve_As(i32 index, T** out) {
    *out = nullptr;
    if (index == -1) return true;
    *out = dynamic_cast<T*>(Saved_Instance(index));
    return *out != nullptr;
}

bool Valid_Place(u8 state, const Unit* part) {
    switch (state) {
        case PART_EMPTY:
        case PART_ORDERED:
            return part == nullptr;
        case PART_ABOARD:
        case PART_OUT:
            return part != nullptr;
        default:
            return false;
    }
}

}  // namespace

i32 AsoozelMirA::SL(SaveLoadManager* s) {
    if (!Asoozel_Checked(Unit::SL(s), ASOOZEL_SL_BODY_CODE, 2, ID(), s)) return 0;
    const bool ok = s->SL1(&charging) && (!s->IsLoading() || charging <= 1);
    return Asoozel_Checked(ok, ASOOZEL_SL_OWN_CODE, 3, ID(), s);
}

// A place holds an escort exactly when it is aboard or out, and names an
// escort craft; the references are the ones saved with the units.
i32 AsoozelMirB::SL(SaveLoadManager* s) {
    if (!Asoozel_Checked(Unit::SL(s), ASOOZEL_SL_BODY_CODE, 2, ID(), s)) return 0;
    bool ok = true;
    for (i32 i = 0; ok && i < MOTHERSHIP_PLACES; ++i) {
        Place& p = places[i];
        i32 index = p.part ? p.part->InstanceIndex() : -1;
        ok = s->SL4(&index) && s->SL1(&p.state);
        if (!ok || !s->IsLoading()) continue;
        AsoozelMirC* part = nullptr;
        ok = Resolve_As(index, &part) && Valid_Place(p.state, part);
        p.part = part;
    }
    return Asoozel_Checked(ok, ASOOZEL_SL_OWN_CODE, 3, ID(), s);
}

i32 AsoozelMirC::SL(SaveLoadManager* s) {
    if (!Asoozel_Checked(Unit::SL(s), ASOOZEL_SL_BODY_CODE, 2, ID(), s)) return 0;
    i32 index = mothership ? mothership->InstanceIndex() : -1;
    bool ok = s->SL1(&spare) && s->SL4(&index);
    if (ok && s->IsLoading()) {
        AsoozelMirB* m = nullptr;
        ok = Resolve_As(index, &m);
        mothership = m;
    }
    return Asoozel_Checked(ok, ASOOZEL_SL_OWN_CODE, 3, ID(), s);
}

// An escort and its mothership name each other: a mothership's place whose
// escort follows another ship (or none), or an escort its ship has no place
// for, would be let go by one side only.
i32 AsoozelMirB::AfterLoad() {
    if (!Unit::AfterLoad()) return 0;
    if (places[0].part && places[0].part == places[1].part) return 0;
    for (const Place& p : places) {
        auto* escort = dynamic_cast<AsoozelMirC*>(p.part);
        if (p.part && (!escort || escort->Mothership() != this)) return 0;
    }
    return 1;
}

i32 AsoozelMirC::AfterLoad() {
    if (!Unit::AfterLoad()) return 0;
    auto* ship = dynamic_cast<AsoozelMirB*>(mothership);
    if (!mothership) return 1;
    if (!ship) return 0;
    for (i32 i = 0; i < MOTHERSHIP_PLACES; ++i)
        if (ship->Part(i) == this) return 1;
    return 0;
}
