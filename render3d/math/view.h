// The transforms every 3D draw goes through: the object-to-world and
// world-to-view matrices, their combination that the drivers apply, and the
// orthographic projection to the screen.
#pragma once

#include "platform/types.h"
#include "render3d/math/matrix.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/math/mesh.h"

// The screen position of the view origin and the view depth. The field order
// (x, depth, y) is the order in which the drivers read it.
struct ScreenCentre3 {
    float x;
    float depth;
    float y;
};

// All identity at start-up.
extern Matrix34 WorldMatrix;
extern Matrix34 ViewMatrix;  // its m[11] doubles as the view depth
// WorldMatrix then ViewMatrix, or a matrix-stack entry then ViewMatrix.
extern Matrix34 CombinedMatrix;

// Zero at start-up.
extern ScreenCentre3 ScreenCentre;

void SetWorldMatrix(const Matrix34* m);
void GetWorldMatrix(Matrix34* out);
void SetViewMatrix(const Matrix34* m);
void GetViewMatrix(Matrix34* out);

// Places the view origin at pixel (x, y) and sets the view depth.
void SetScreenCentre(i32 x, i32 y, float depth);

// The view becomes the rotation about Z by -roll, then about X by -pitch,
// then about Y by -yaw (radians), with translation and depth 0.
void SetViewAngles(float yaw, float pitch, float roll);

// CombinedMatrix = the stack's top entry then ViewMatrix; WorldMatrix is left
// alone. Returns 0 with nothing changed when the top index names no entry.
i32 SetStackMatrix(const Matrix34Stack* stack);

// Writes the view and screen fields of count vertices from their positions
// through CombinedMatrix. Orthographic: screen y grows downwards and view z
// stays as the depth. Returns 1.
i32 ProjectVertices(i32 count, MeshVertex* vertices);
