// Loads arbitrary bytes as a weapon's saved body, owned by a unit of the
// instance table, then turns its task position back into a task. Each
// input loads or is refused; none may stop the game or read outside the
// record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/save/save_load_manager.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "tools/formats/def_row_writer.h"
#include "units/unit/unit.h"
#include "units/weapon/weapon.h"

namespace {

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
    for (i32 id : {2001, 2105, 2277}) {
        const DefRow row = Weapon_Row(id, "W").i32_at(33, 100);
        if (!Create_Definition(id, row.str().data(), WEAPON_ROW_SIZE)) std::abort();
    }
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    new Owner;
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = Setup();
    fuzz::InDir in(dir);
    SaveLoadManager loader;
    fuzz::Open_As_Block(&loader, "WEAPON", 1000, data, size);
    Weapon w(2001);
    try {
        if (w.SL(&loader)) w.RelinkTask();
    } catch (const fuzz::Rejected&) {
    }
    return 0;
}
