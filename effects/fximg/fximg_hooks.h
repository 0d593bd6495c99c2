// What the effect-row side of image effects fills in once it is built.
#pragma once

#include "platform/types.h"

class FXImg;

struct FXImgHooks {
    // The step of an effect started from an effect row; while empty such an
    // effect ends at its first step.
    i32 (*stepFromSFX)(FXImg* effect) = nullptr;
};
extern FXImgHooks FXImg_Hooks;
