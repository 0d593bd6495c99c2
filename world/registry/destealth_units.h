// Detector units: they reveal stealthed enemies within 320 pixels. A unit
// carries a mark while it is registered.
#pragma once

#include "core/object/k2object.h"
#include "platform/types.h"

class SaveLoadManager;

struct DeStealthNode {
    K2Object* object;
    DeStealthNode* next;
};

extern i32 DeStealthCount;
extern DeStealthNode* DeStealthHead;

void AddDeStealthUnit(K2Object* unit);
void RemoveDeStealthUnit(K2Object* unit);
// 1 when a registered detector of a team not allied with the unit's team,
// not blinded, not shut inside a carrier, stands within 320 pixels of it.
i32 DeStealth_IsRevealed(K2Object* unit);
i32 SLDeStealthUnits(SaveLoadManager* s);
// The check of a loaded game: the list holds each marked unit once and
// nothing else. A marked unit missing from it could not be taken off when
// it dies; an unmarked one listed would never be.
i32 DeStealth_AgreesWithMarks();
void DeStealth_Reset();
void DeStealth_FreeAll();
