#include "core/object/k2object.h"

#include <climits>

#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "engine/memory/game_alloc.h"

namespace {
// The report of an operation that the object's class must not be asked for.
[[noreturn]] void Wrong_Kind(K2Object* o, i32 code) {
    Report_System_Error(code, "InstanceIndex() = %d, ID() = %d,%d\n", o->InstanceIndex(), o->ID(),
                        o->GetMajorType());
}
}  // namespace

K2Object::K2Object() : id(0), x(0), y(0), z(0), state(0) {}

void* K2Object::operator new(std::size_t n) noexcept {
    return Game_New(static_cast<u32>(n));
}

void K2Object::operator delete(void* p) noexcept {
    Game_Delete(p);
}

i32 K2Object::DoSL(SaveLoadManager* s) {
    u8 check = K2OBJECT_CHECK;
    if (!s->SL2(&id) || !s->SL2(&x) || !s->SL2(&y) || !s->SL2(&z) || !s->SL1(&state) ||
        !s->SL1(&check)) {
        return 0;
    }
    if (check != K2OBJECT_CHECK) {
        Report_System_Error(17238, "K2Object::DoSL TEST CHECK ERROR[%d]", ID());
    }
    return 1;
}

K2Object::~K2Object() = default;

u16 K2Object::ID() {
    return id;
}
i32 K2Object::AddCmd(const Cmd*) {
    return 1;
}
i32 K2Object::SetCmd(const Cmd*) {
    return 1;
}
i32 K2Object::PushCmd(const Cmd*) {
    return 1;
}
i32 K2Object::IsTile() {
    return 0;
}
i32 K2Object::IsWeapon() {
    return 0;
}
i32 K2Object::InstanceIndex() {
    return -1;
}
i32 K2Object::GetTeam() {
    return INT_MAX;
}
i32 K2Object::GetLifeState() {
    if (IsTile()) return 1;
    Wrong_Kind(this, 373625);
}
K2Object* K2Object::GetOwner() {
    return nullptr;
}
void* K2Object::GetLinkObject() {
    return nullptr;
}
void* K2Object::GetMover() {
    return nullptr;
}
void* K2Object::GetProducer() {
    return nullptr;
}
void* K2Object::GetWorkerJobA() {
    return nullptr;
}
void* K2Object::GetWorkerJobB() {
    return nullptr;
}
void* K2Object::GetWorkerJobC() {
    return nullptr;
}
void* K2Object::GetWorkBuild() {
    return nullptr;
}
void* K2Object::GetResearch() {
    return nullptr;
}
void* K2Object::GetUpgrade() {
    return nullptr;
}
void* K2Object::GetClone() {
    return nullptr;
}
void* K2Object::GetMutate() {
    return nullptr;
}
void* K2Object::GetChangeLevel() {
    return nullptr;
}
void* K2Object::GetPushBack() {
    return nullptr;
}
void* K2Object::GetWorkRepair() {
    return nullptr;
}
void* K2Object::GetCargo() {
    return nullptr;
}
void* K2Object::GetWorkObject() {
    return nullptr;
}
K2Object* K2Object::FindWeaponById(i32) {
    return nullptr;
}

i32 K2Object::SL(SaveLoadManager* s) {
    if (!DoSL(s)) Report_System_Error(576238, "K2Object::SL ERROR [%d]", ID());
    return 1;
}

i32 K2Object::AfterLoad() {
    return 1;
}
i32 K2Object::AfterLoad2() {
    return 1;
}
i32 K2Object::GetMajorType() {
    return MAJOR_ROOT;
}
i32 K2Object::GetMotionFlag() {
    return 0;
}
void K2Object::ClearMotionFlag() {}
i32 K2Object::IsRiding() {
    return 0;
}
i32 K2Object::IsLoaded() {
    return 0;
}
i32 K2Object::IsDormant() {
    return 0;
}
