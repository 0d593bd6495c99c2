/*
 * Supplies the default behaviour that game objects inherit. A set of macros turns each row of
 * k2object_ops.def into an empty body, a fixed answer, a fatal report or a tile-only answer, while
 * rows marked CUSTOM are left to handwritten bodies. Those work on the shared id, position and
 * state fields and pack their points through one helper. Placing an object runs in a fixed order:
 * check that it is not listed, store the position, insert it in the map, then call OnPlaced.
 * Saving and loading share one walk over the fields, closed by a check byte.
 */
#include "core/object/k2object.h"

#include <cstring>

#include "core/object/cmd.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "engine/memory/game_alloc.h"

namespace {
// The report of an operation that the object's class must not be asked for.
[[noreturn]] void Wrong_Kind(K2Object* o, i32 code) {
    Report_System_Error(code, "InstanceIndex() = %d, ID() = %d,%d\n", o->InstanceIndex(), o->ID(),
                        o->GetMajorType());
}

// The report of an operation that only some families implement.
[[noreturn]] void Not_Implemented(K2Object* o, const char* operation, i32 code) {
    Report_System_Error(code, "K2Object::%s InstanceIndex() = %d, ID() = %d,%d\n", operation,
                        o->InstanceIndex(), o->ID(), o->GetMajorType());
}

// The room an object covers around its position, in pixels.
constexpr i32 REACH = 32;

// Each coordinate keeps its low 16 bits only, so -1, -1 becomes 0xFFFFFFFF, and Packed_X and
// Packed_Y read it back as -1.
u32* Write_Point(u32* out, i32 px, i32 py) {
    *out = Pack_XY(px, py);
    return out;
}
}  // namespace

K2Object::K2Object() : id(0), x(0), y(0), z(0), state(0) {}

// Being noexcept, a null from here makes the new expression skip the constructor and give null, so
// whoever creates an object has to test the pointer.
void* K2Object::operator new(std::size_t n) noexcept {
    return Game_New(static_cast<u32>(n));
}

void K2Object::operator delete(void* p) noexcept {
    Game_Delete(p);
}

void K2Object::ClearPosition() {
    id = 0;
    state = 0;
    x = y = z = 0;
}

// The generated defaults: every operation whose row is not CUSTOM or DTOR.
#define K2_DEF_NONE(ret, name, params, code, value) \
    ret K2Object::name params {}
#define K2_DEF_RET(ret, name, params, code, value) \
    ret K2Object::name params {                    \
        return value;                              \
    }
#define K2_DEF_FATAL(ret, name, params, code, value) \
    ret K2Object::name params {                      \
        Wrong_Kind(this, code);                      \
    }
#define K2_DEF_FATAL_OP(ret, name, params, code, value) \
    ret K2Object::name params {                         \
        Not_Implemented(this, #name, code);             \
    }
// Tiles get the fixed answer; for anything else the call is fatal.
#define K2_DEF_TILE(ret, name, params, code, value) \
    ret K2Object::name params {                     \
        if (IsTile()) return value;                 \
        Wrong_Kind(this, code);                     \
    }
// Expands to nothing, so a CUSTOM row needs a body written by hand or the program will not link.
#define K2_DEF_CUSTOM(ret, name, params, code, value)
#define K2_DEF_DTOR(ret, name, params, code, value) K2Object::~K2Object() = default;
// Pastes the row's kind onto K2_DEF_ to pick the macro, so a RET row goes through K2_DEF_RET. The
// header declares the operations from the same list, which keeps the two in step; a new kind needs
// a macro in both places.
#define K2OP(ret, name, params, kind, code, value) K2_DEF_##kind(ret, name, params, code, value)
#include "core/object/k2object_ops.def"
#undef K2OP

// The order of the calls is the saved format, for writing and reading alike, so a field moved here
// breaks existing saves.
i32 K2Object::DoSL(SaveLoadManager* s) {
    u8 check = K2OBJECT_CHECK;
    if (!s->SL2(&id) || !s->SL2(&x) || !s->SL2(&y) || !s->SL2(&z) || !s->SL1(&state) ||
        !s->SL1(&check)) {
        return 0;
    }
    // Only a loaded block can hold another check byte: it came from a file,
    // and the load that reads it fails.
    return check == K2OBJECT_CHECK ? 1 : 0;
}

// A failed load is passed back as 0 for the caller to handle; a failed save ends in the fatal
// report.
i32 K2Object::SL(SaveLoadManager* s) {
    if (DoSL(s)) return 1;
    if (s->IsLoading()) return 0;
    Report_System_Error(576238, "K2Object::SL ERROR [%d]", ID());
}

u16 K2Object::ID() {
    return id;
}

// Writes the fields alone, with no clamping and no move between grid cells, so it suits an object
// that is not listed yet.
i32 K2Object::SetPositionRaw(u32 xy, i32 newZ) {
    x = Packed_X(xy);
    y = Packed_Y(xy);
    z = static_cast<i16>(newZ);
    return 1;
}

// The qualified call reads the root's own fields even when a class overrides GetPosition.
i32 K2Object::GetPositionRaw(i16* out) {
    K2Object::GetPosition(out);
    return 1;
}

i16* K2Object::GetPosition(i16* out) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    return out;
}

i16* K2Object::GetScatterPoint(i16* out) {
    return K2Object::GetPosition(out);
}

i32 K2Object::SetScaleUniform(float s) {
    return SetScale(s, s);
}

i32 K2Object::GetBaseZ() {
    return z;
}
i32 K2Object::GetDrawZ() {
    return z;
}
i32 K2Object::GetSortZ() {
    return z;
}
i32 K2Object::GetDrawY() {
    return y;
}

u32* K2Object::ExtH(u32* out) {
    return Write_Point(out, -1, -1);
}
u32* K2Object::GetDrawUL(u32* out) {
    return Write_Point(out, 0, 0);
}
u32* K2Object::GetDrawLR(u32* out) {
    return Write_Point(out, 0, 0);
}
u32* K2Object::GetFootprintOffset(u32* out) {
    return Write_Point(out, 0, 0);
}
u32* K2Object::GetFootprintSize(u32* out) {
    return Write_Point(out, 0, 0);
}
u32* K2Object::GetSectionOrigin(u32* out) {
    return Write_Point(out, 0, 0);
}

u32* K2Object::CalcDrawUL(u32* out) {
    if (!IsTile()) Wrong_Kind(this, 373623);
    return Write_Point(out, x, y);
}

u32* K2Object::CalcDrawLR(u32* out) {
    if (!IsTile()) Wrong_Kind(this, 373624);
    // A tile's box is 64 wide and 32 high: one at 100, 50 ends at 164, 82.
    return Write_Point(out, x + 64, y + 32);
}

void K2Object::GetColorScale(float* a, float* b, float* c, float* d) {
    if (!IsTile()) Wrong_Kind(this, 3736206);
    *a = *b = *c = *d = 1.0f;
}

// Checks first whether the object is already listed, so that a second place
// can never leave it in its old cell under a new position.
i32 K2Object::Place(u32 xy, i32 newZ) {
    if (IsInserted()) {
        Report_System_Error(81232232, "Already Inserted in K2Object::Place(%d) (%d,%d,%d)\n", ID(),
                            Packed_X(xy), Packed_Y(xy), newZ);
    }
    // Stored before the insertion, because Insert2Map picks the cell from x and y.
    K2Object::SetPositionRaw(xy, newZ);
    // Only -1 is reported; the 0 that K2ObjChild::Insert2Map gives for an object without a shape
    // goes on to OnPlaced.
    if (Insert2Map() == -1) {
        Report_System_Error(81232232, "Already Inserted in K2Object::Place(%d) (%d,%d,%d)\n", ID(),
                            x, y, z);
    }
    OnPlaced();
    return 1;
}

// The z must match exactly, while x and y may differ by up to 32 either way, edges included: for x
// 100, 132 is a hit and 133 is not.
i32 K2Object::IsAtPoint(const i16* point) {
    if (point[2] != z) return 0;
    i32 dx = point[0] - x;
    i32 dy = point[1] - y;
    return dx >= -REACH && dx <= REACH && dy >= -REACH && dy <= REACH;
}

i32 K2Object::ContainsPoint(const i16* point) {
    return IsAtPoint(point);
}

i32 K2Object::GetCellRect(i32, u32* ul, u32* lr) {
    return GetOccupyRect(ul, lr);
}

// The same reach around a given position, with negative edges raised to 0: 10, 50 gives the
// corners 0, 18 and 42, 82. GetOccupyRect does not raise them.
i32 K2Object::GetAreaRect(u32 xy, i32, u32* ul, u32* lr) {
    auto raise = [](i32 v) { return v < 0 ? 0 : v; };
    i32 px = Packed_X(xy);
    i32 py = Packed_Y(xy);
    Write_Point(ul, raise(px - REACH), raise(py - REACH));
    Write_Point(lr, raise(px + REACH), raise(py + REACH));
    return 1;
}

i32 K2Object::GetOccupyRect(u32* ul, u32* lr) {
    Write_Point(ul, x - REACH, y - REACH);
    Write_Point(lr, x + REACH, y + REACH);
    return 1;
}

i32 K2Object::GetPathRect(u32* ul, u32* lr) {
    return K2Object::GetOccupyRect(ul, lr);
}

Cmd* K2Object::GetOrder(Cmd* out) {
    std::memset(out, 0, sizeof *out);
    return out;
}

i32 K2Object::IsTurretKind() {
    switch (ID()) {
        case 1517:
        case 1526:
        case 1531:
        case 1539:
        case 1545:
        case 1546:
            return 1;
        default:
            return 0;
    }
}

// Stops at the first value that fails, so the ones before it are already in the file.
i32 K2Object::Write_Map_Values(FileHandle file, const u32* values, i32 count) {
    for (i32 i = 0; i < count; ++i)
        if (!Write_Dword(file, &values[i])) return 0;
    return 1;
}

i32 K2Object::Read_Map_Values(FileHandle file, u32* values, i32 count) {
    for (i32 i = 0; i < count; ++i)
        if (!Read_Dword(file, &values[i])) return 0;
    return 1;
}

// A root map record carries the position only, as three 32-bit values.
i32 K2Object::WriteMapRecord(FileHandle file) {
    // The casts extend the sign, so -5 is written as 0xFFFFFFFB, and a reader that keeps the low
    // 16 bits gets -5 back.
    const u32 values[3] = {static_cast<u32>(x), static_cast<u32>(y), static_cast<u32>(z)};
    return Write_Map_Values(file, values, 3);
}

// The map's tile records are 24 bytes: 8 skipped, x, y, z, 4 skipped.
i32 K2Object::ReadMapRecord(FileHandle file) {
    u32 values[6];
    // Read into a local array first, so a record cut short leaves the position as it was.
    if (!Read_Map_Values(file, values, 6)) return 0;
    x = static_cast<i16>(values[2] & 0xFFFF);
    y = static_cast<i16>(values[3] & 0xFFFF);
    z = static_cast<i16>(values[4] & 0xFFFF);
    return 1;
}
