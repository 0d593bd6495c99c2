// The root of every game object. Code that holds an object never asks for
// its class: it calls an operation of this one wide interface, and a class
// with nothing to do for it keeps the root's default. The operations stand
// in their fixed order, listed once in k2object_ops.def with their defaults.
#pragma once

#include <cstddef>

#include "engine/files/file_layer.h"
#include "platform/types.h"

class Motion;
class ObjectDef;
class SaveLoadManager;
class Shape;
struct Cmd;
struct ProgressInfo;

// The value of K2Object::GetMajorType: the class a saved object is rebuilt as.
enum K2MajorType : i32 {
    MAJOR_ROOT = 0,
    MAJOR_OBJCHILD = 1,
    MAJOR_UNIT = 2,
    MAJOR_BULLET = 3,
    MAJOR_FXIMG = 4,
    MAJOR_SMOKEIMG = 5,
    MAJOR_SFXLIGHT = 6,
    MAJOR_SFXFADEIN = 7,
    MAJOR_SFXFADEOUT = 8,
    MAJOR_SFXFLICKER = 9,
    MAJOR_SFXTEXTUREANIM = 10,
    MAJOR_SFXKEYANIM = 11,
    MAJOR_MOTIONBLUR = 12,
    MAJOR_MARKERFXIMG = 13,
    MAJOR_WEAPON = 14,
    MAJOR_SHADOWFXIMG = 15,
    MAJOR_BATCHFXIMG = 16
};

// The check byte that closes the root's saved fields.
constexpr u8 K2OBJECT_CHECK = 232;

// Packed map positions: x in the low 16 bits, y in the high 16 bits.
inline u32 Pack_XY(i32 x, i32 y) {
    return (static_cast<u32>(x) & 0xFFFF) | (static_cast<u32>(y) << 16);
}
inline i16 Packed_X(u32 p) {
    return static_cast<i16>(p & 0xFFFF);
}
inline i16 Packed_Y(u32 p) {
    return static_cast<i16>(p >> 16);
}

// The life state of an object that has died.
constexpr i32 LIFE_DEAD = 1;

class K2Object {
  public:
    K2Object();

    // Objects live on the game heap; a failed allocation gives null.
    static void* operator new(std::size_t n) noexcept;
    static void operator delete(void* p) noexcept;

    // Clears the definition id, the state byte and the position again.
    void ClearPosition();

    // The battle view's drawing mark (the state byte): set while the object
    // waits in a drawing's list, so that it is listed once.
    u8 DrawMark() const { return state; }
    void SetDrawMark(u8 mark) { state = mark; }

#define K2_DECL_DTOR(ret, name, params) virtual ~K2Object();
#define K2_DECL_OP(ret, name, params) virtual ret name params;
#define K2_DECL_NONE K2_DECL_OP
#define K2_DECL_RET K2_DECL_OP
#define K2_DECL_FATAL K2_DECL_OP
#define K2_DECL_FATAL_OP K2_DECL_OP
#define K2_DECL_TILE K2_DECL_OP
#define K2_DECL_CUSTOM K2_DECL_OP
#define K2OP(ret, name, params, kind, code, value) K2_DECL_##kind(ret, name, params)
#include "core/object/k2object_ops.def"
#undef K2OP
#undef K2_DECL_DTOR
#undef K2_DECL_OP
#undef K2_DECL_NONE
#undef K2_DECL_RET
#undef K2_DECL_FATAL
#undef K2_DECL_FATAL_OP
#undef K2_DECL_TILE
#undef K2_DECL_CUSTOM

  protected:
    // The map records' 32-bit values, in file order; 0 when the file fails.
    static i32 Write_Map_Values(FileHandle file, const u32* values, i32 count);
    static i32 Read_Map_Values(FileHandle file, u32* values, i32 count);

    u16 id;
    i16 x;
    i16 y;
    i16 z;
    u8 state;
};

// Rebuilds an empty object of a saved game by its major type, for its SL to
// fill; null when the family's factory fails.
K2Object* CreateK2Object(u16 id, i32 majorType);

// The family factories behind CreateK2Object, filled by the libraries that
// own the families. An empty one creates nothing.
struct K2ObjectFactories {
    K2Object* (*MakeUnit)(u16 id) = nullptr;
    K2Object* (*MakeBullet)(u16 id) = nullptr;
    K2Object* (*MakeSFX)(u16 id, i32 majorType) = nullptr;
    K2Object* (*MakeSFXCntrl)(u16 id, i32 majorType) = nullptr;
    K2Object* (*MakeVisualWeapon)(u16 id) = nullptr;
    K2Object* (*MakeFXImg)(u16 id, i32 majorType) = nullptr;
    // The kind whose class a saved object is made again as, when it can be
    // another than its own kind; none set: its own.
    u16 (*MadeAsKind)(K2Object* o) = nullptr;
};
extern K2ObjectFactories K2Object_Factories;

// The kind a saved game's table records for an object: CreateK2Object of it
// makes the object's own class again.
u16 Made_As_Kind(K2Object* o);
