/*
 * Steps a frame walk up and down the matrix stack, aborting with the caller's code when a push or
 * pop fails.
 */
#include "render3d/models/model_draw_walk.h"

#include "engine/base/lib_error.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/math/view.h"

void Walk_Push(const WalkCodes& codes) {
    if (!MatrixStack_Push(&MatrixStack)) Abort_With_Lib(codes.push);
}

void Walk_Pop(i32 code) {
    if (!MatrixStack_Pop(&MatrixStack)) Abort_With_Lib(code);
}

void Walk_Enter(ModelFrame* frame, const WalkCodes& codes) {
    Walk_Push(codes);
    // The callback alters a copy, so the stored pose stays as it was.
    Matrix34 copy = frame->current;
    if (frame->animCallback) frame->animCallback(&copy, frame);
    Matrix34* top = &MatrixStack.entry[MatrixStack.top];
    // Needs the parent's entry directly below.
    Matrix34_Multiply(top, &copy, top - 1);
    SetStackMatrix(&MatrixStack);
}

void Walk_Leave(ModelFrame* frame, const WalkCodes& codes) {
    for (i32 i = 0; i < frame->popCount; ++i) Walk_Pop(codes.pop);
}
