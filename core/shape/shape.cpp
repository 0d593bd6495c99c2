#include "core/shape/shape.h"

Shape* (*LoadShape_Hook)(const char* name, i32 textured) = nullptr;
i32 Textured_Shapes = 0;
