// Drawing a bullet: its shape posed at the bullet's height, heading, pitch
// and frame, clipped at its position on the screen.
#include "core/shape/shape.h"
#include "effects/bullet/bullet.h"

namespace {
// The one bullet drawn with the full lighting and colour of drawable objects.
constexpr u16 LIT_BULLET = 3018;
}  // namespace

i32 Bullet::Draw(u32 clipUL, u32 clipLR, u32 view) {
    if (!shape) return 0;
    Set_Bones();
    if (id == LIT_BULLET) return K2ObjChild::Draw(clipUL, clipLR, view);
    shape->SetDrawZ(z);
    shape->SetOrientation(heading, pitch, 0.0f);
    shape->SetFrame(frame);
    shape->DrawClipped(clipUL, clipLR, x + Packed_X(view), y + Packed_Y(view));
    return 1;
}
