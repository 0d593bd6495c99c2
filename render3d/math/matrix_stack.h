// The stack of transforms through which frame hierarchies are drawn: each
// level holds a frame's transform composed with its parent's.
#pragma once

#include "platform/types.h"
#include "render3d/math/matrix.h"

constexpr i32 MATRIX_STACK_SIZE = 100;

struct Matrix34Stack {
    Matrix34 entry[MATRIX_STACK_SIZE];
    // The index of the current entry; entry 0 is the base entry.
    i32 top;
};

// Zero at start-up, top index 0.
extern Matrix34Stack MatrixStack;

// Copies the top entry one level up and makes it the top: 1, or 0 with
// nothing changed when the stack is full.
i32 MatrixStack_Push(Matrix34Stack* stack);

// Drops the top entry: 1, or 0 with nothing changed when only the base entry
// is left.
i32 MatrixStack_Pop(Matrix34Stack* stack);
