// Loads arbitrary bytes as a weapon's saved body, owned by a unit of the
// instance table, then turns its task position back into a task and saves
// it again. The first byte picks the kind: a plain weapon, the cross, or a
// weapon that lies on the map (an object of the table, with its carrier's
// slot). Each input loads or is refused; none may stop the game or read
// outside the record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "tools/formats/def_row_writer.h"
#include "units/unit/unit.h"
#include "units/weapon/visual_weapon.h"
#include "units/weapon/weapon.h"
#include "units/weapon/weapon_kinds.h"

namespace {

constexpr i32 MAP_BLADE = 2012;
constexpr i32 CROSS = 2267;

class Owner : public Unit {
  public:
    Owner() {
        id = 1001;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
};

// The work folder, once the tables, definitions and the owner exist.
std::string Setup() {
    std::string dir = fuzz::Make_Work_Dir("weapon");
    fuzz::Start_Battle_Tables();
    if (!Install_Weapon()) std::abort();
    for (i32 id : {2001, 2105, 2277, CROSS}) {
        const DefRow row = Weapon_Row(id, "W").i32_at(33, 100);
        if (!Create_Definition(id, row.str().data(), WEAPON_ROW_SIZE)) std::abort();
    }
    const DefRow blade = Weapon_Row(MAP_BLADE, "W").i32_at(13, 2).i32_at(33, 100);
    if (!Create_Definition(MAP_BLADE, blade.str().data(), WEAPON_ROW_SIZE)) std::abort();
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    new Owner;
    return dir;
}

// What the loaded weapon saves again, into the battle's digest.
void Save_Again(Weapon& w) {
    StateHash h;
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    w.SL(&digest);
}

void Load_Weapon(Weapon& w, SaveLoadManager* loader) {
    if (!w.SL(loader)) return;
    if (w.RelinkTask()) Save_Again(w);
}

// The map weapon stands in a slot of the table, as the loader puts it.
void Load_Map_Weapon(SaveLoadManager* loader) {
    auto* w = static_cast<VisualWeapon*>(MakeVisualWeapon(MAP_BLADE));
    const i32 slot = New_Instance(w);
    try {
        // Without its carrier's set a carried one finds no slot to go back to.
        if (w->SL(loader) && Map_Weapon_Slots_Free() && w->AfterLoad()) Save_Again(*w);
    } catch (const fuzz::Rejected&) {
    }
    if (w->InstanceIndex() != slot) RemoveFromInstTbl(slot);
    delete w;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = Setup();
    if (size == 0) return 0;
    fuzz::InDir in(dir);
    SaveLoadManager loader;
    fuzz::Open_As_Block(&loader, "WEAPON", 1000, data + 1, size - 1);
    try {
        switch (data[0] % 3) {
            case 0: {
                Weapon w(2001);
                Load_Weapon(w, &loader);
                break;
            }
            case 1: {
                CrossWeapon w(CROSS);
                Load_Weapon(w, &loader);
                break;
            }
            default:
                Load_Map_Weapon(&loader);
        }
    } catch (const fuzz::Rejected&) {
    }
    return 0;
}
