/*
 * Moves the top index of a transform stack within its bounds; a popped entry keeps its contents
 * until a push overwrites it.
 */
#include "render3d/math/matrix_stack.h"

Matrix34Stack MatrixStack{};

i32 MatrixStack_Push(Matrix34Stack* stack) {
    if (stack->top < 0 || stack->top + 1 >= MATRIX_STACK_SIZE) return 0;
    stack->entry[stack->top + 1] = stack->entry[stack->top];
    ++stack->top;
    return 1;
}

i32 MatrixStack_Pop(Matrix34Stack* stack) {
    if (stack->top <= 0 || stack->top >= MATRIX_STACK_SIZE) return 0;
    --stack->top;
    return 1;
}
