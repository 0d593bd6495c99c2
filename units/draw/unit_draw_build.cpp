// The looks of a structure being built, fading in under a pulsing tint, and
// of a unit changing its kind, cross-fading into the new kind's picture.
#include <cstdio>

#include "core/object/draw_state.h"
#include "core/shape/shape.h"
#include "core/tables/game_tables.h"
#include "units/draw/unit_draw_hooks.h"
#include "units/motion/motion_cache.h"
#include "units/unit/unit.h"

namespace {
// The draws a structure stays unseen for, and the draw its fade-in ends.
constexpr i32 FIRST_SEEN_DRAW = 20;
constexpr i32 FADE_END_DRAW = 83;
constexpr i32 FINISH_COUNTER = 126;
constexpr i32 LAST_UNIT_KIND = 1499;
constexpr i32 FIRST_STRUCTURE_KIND = 1501;
constexpr float FULL = 255.0f;
constexpr float WHITE[3] = {FULL, FULL, FULL};

// The tint of a highlighted structure by how the local player stands to it.
void Highlight_Tint(DrawRelation r, float* light) {
    const float tints[3][3] = {
        {60.0f, FULL, 60.0f}, {128.0f, 128.0f, 128.0f}, {FULL, 60.0f, 60.0f}};
    const float* t = tints[static_cast<i32>(r)];
    for (i32 i = 0; i < 3; ++i) light[i] = t[i];
}

void Set_Light(float* light, i32 r, i32 g, i32 b) {
    light[0] = static_cast<float>(r);
    light[1] = static_cast<float>(g);
    light[2] = static_cast<float>(b);
}
// The share of the change done: none without a change under way, all of it
// for a change of no steps.
float Change_Done(WorkOrder* m) {
    if (!m) return 0.0f;
    const float total = m->GetTotal();
    if (total == 0.0f) return 1.0f;
    const float f = m->GetProgress() / total;
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}
}  // namespace

void Unit::Step_Pulse(i32 step, i32 top) {
    i32 p = pulseValue;
    if (pulseDirection) {
        p += step;
        if (p >= top) {
            p = top;
            pulseDirection = 0;
        }
    } else {
        p -= step;
        if (p <= 0) {
            p = 0;
            pulseDirection = 1;
        }
    }
    pulseValue = static_cast<u8>(p);
}

void Unit::Draw_Faded(Shape* s, u32 clipUL, u32 clipLR, u32 view, i32 alpha, const float* light,
                      u32 colour) {
    s->SetDrawZ(z);
    s->SetScale(scaleX);
    s->SetOrientation(View_Heading(heading), pitch, roll);
    s->SetColor(light[0], light[1], light[2]);
    s->SetTint(colour);
    s->DrawClippedAlpha(clipUL, clipLR, alpha, x + Packed_X(view), y + Packed_Y(view));
}

// The draw counter stops at its top rather than wrapping, so a long build
// never turns the structure invisible again.
i32 Unit::DrawUnderConstruction(u32 clipUL, u32 clipLR, u32 view) {
    const bool highlighted = Highlight_Instance != -1 && InstanceIndex() == Highlight_Instance;
    if (pulseCounter < INT16_MAX) ++pulseCounter;
    const i32 n = pulseCounter;
    if (n < FIRST_SEEN_DRAW || !shape) return 0;
    shape->SetFrame(frame);
    const i32 tribe = GetTribeById(ID());
    const i32 p = pulseValue;
    const i32 b = constructionCounter;
    float light[3];
    if (tribe == 1)
        Set_Light(light, p / 3, 255 - p / 2, 255);
    else if (tribe == 2)
        Set_Light(light, 255, 255 - p / 2, p / 3);
    else
        Set_Light(light, p / 3, 255 - p / 2, p / 3);
    if (highlighted) Highlight_Tint(Relation_To_Local(team), light);
    const u32 colour = Draw_Colour();

    if (tribe == 2) {
        i32 alpha = 3 * n - 60;
        if (n >= FADE_END_DRAW) {
            Step_Pulse(10, 250);
            alpha = 130;
        }
        Draw_Faded(shape, clipUL, clipLR, view, alpha, light, colour);
        return 0;
    }
    if (n < FADE_END_DRAW) {
        Draw_Faded(shape, clipUL, clipLR, view, 2 * n - 40, light, colour);
    } else if (b > FINISH_COUNTER) {
        Step_Pulse(5, 240);
        Draw_Faded(shape, clipUL, clipLR, view, tribe == 1 ? 125 : 200, light, colour);
    } else {
        Draw_Faded(shape, clipUL, clipLR, view, b, light, colour);
        Draw_Faded(shape, clipUL, clipLR, view, 255 - 2 * b, WHITE, colour);
    }
    return 0;
}

i32 Unit::DrawChanging(u32 clipUL, u32 clipLR, u32 view) {
    const i32 kind = ID();
    const i32 tribe = GetTribeById(kind);
    if (kind <= LAST_UNIT_KIND && (tribe == 1 || tribe == 2)) {
        if (kind != 1116 && kind != 1117) K2ObjChild::Draw(clipUL, clipLR, view);
        return 0;
    }
    if (kind < FIRST_STRUCTURE_KIND || tribe != 2 || !shape) return 0;
    Step_Pulse(10, 250);
    const i32 p = pulseValue;
    float light[3];
    Set_Light(light, 255, 255 - p / 2, p / 3);
    const u32 colour = Draw_Colour();
    WorkOrder* m = workOrders[WORK_MUTATE];
    const float f = Change_Done(m);
    shape->SetFrame(frame);
    Draw_Faded(shape, clipUL, clipLR, view, 255 - static_cast<i32>(f * FULL), light, colour);
    const i32 target = m ? m->TargetId() : 0;
    if (target == 0) return 0;
    char file[16];
    std::snprintf(file, sizeof file, "U%d.MOT", target - 1000);
    Motion* next = Get_Motion(target, file);
    Shape* cut = next ? next->GetShape(1, 1, 1) : nullptr;
    if (cut) Draw_Faded(cut, clipUL, clipLR, view, static_cast<i32>(f * FULL), light, colour);
    return 0;
}
