// The root of every game object. Code that holds an object never asks for
// its class: it calls an operation of this one wide interface, and a class
// with nothing to do for it keeps the root's default. The operations stand
// in their fixed order; the ones not used yet are added in their places.
#pragma once

#include <cstddef>

#include "platform/types.h"

class SaveLoadManager;
struct Cmd;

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

class K2Object {
  public:
    K2Object();

    // Objects live on the game heap; a failed allocation gives null.
    static void* operator new(std::size_t n) noexcept;
    static void operator delete(void* p) noexcept;

    virtual i32 DoSL(SaveLoadManager* s);
    virtual ~K2Object();
    virtual u16 ID();
    virtual i32 AddCmd(const Cmd* cmd);
    virtual i32 SetCmd(const Cmd* cmd);
    virtual i32 PushCmd(const Cmd* cmd);
    virtual i32 IsTile();
    virtual i32 IsWeapon();
    virtual i32 InstanceIndex();
    virtual i32 GetTeam();
    virtual i32 GetLifeState();
    virtual K2Object* GetOwner();
    virtual void* GetLinkObject();
    virtual void* GetMover();
    virtual void* GetProducer();
    virtual void* GetWorkerJobA();
    virtual void* GetWorkerJobB();
    virtual void* GetWorkerJobC();
    virtual void* GetWorkBuild();
    virtual void* GetResearch();
    virtual void* GetUpgrade();
    virtual void* GetClone();
    virtual void* GetMutate();
    virtual void* GetChangeLevel();
    virtual void* GetPushBack();
    virtual void* GetWorkRepair();
    virtual void* GetCargo();
    virtual void* GetWorkObject();
    virtual K2Object* FindWeaponById(i32 id);
    virtual i32 SL(SaveLoadManager* s);
    virtual i32 AfterLoad();
    virtual i32 AfterLoad2();
    virtual i32 GetMajorType();
    virtual i32 GetMotionFlag();
    virtual void ClearMotionFlag();
    virtual i32 IsRiding();
    virtual i32 IsLoaded();
    virtual i32 IsDormant();

  protected:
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
};
extern K2ObjectFactories K2Object_Factories;
