// Makes a shape of a .SHP file: the first six bytes choose a model shape
// ("shape3" in any case) or one of the sprite-tile classes (HINFO).
#pragma once

#include "core/shape/shape.h"

// Makers of each shape class; a class whose maker is empty cannot be loaded.
struct ShapeClassHooks {
    Shape* (*createHmx)() = nullptr;
    Shape* (*createTex)() = nullptr;
    Shape* (*createD3D)() = nullptr;
    Shape* (*createModel)() = nullptr;
};
extern ShapeClassHooks Shape_Class_Hooks;

// The page every 2D shape draw targets.
extern u16 Shape_Draw_Page;

// Never returns a failed shape: a missing or broken file is a fatal report.
Shape* LoadShape(const char* name, i32 preferD3D);

// Points the lower layers' shape loading at LoadShape, gives the shell the
// scene lights and makes every shape class loadable: sprite, both textured
// sprite classes and model shapes.
void Install_Shape_Hooks();
