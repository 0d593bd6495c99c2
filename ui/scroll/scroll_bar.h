// Scroll bars, sliders and steppers: plain containers and buttons given the
// event callbacks below, wired to their targets by id in the descriptors.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

i32 ScrollBar_OnEvent(const InputEvent* event, Control* bar, i32 code);
i32 List_OnWheel(const InputEvent* event, Control* list, i32 code);
i32 ScrollUp_Callback(const InputEvent* event, Control* button, i32 code);
i32 ScrollDown_Callback(const InputEvent* event, Control* button, i32 code);
i32 Slider_OnEvent(const InputEvent* event, Control* slider, i32 code);
i32 Slider_UpdateThumb(Control* slider);
i32 Stepper_Up_Callback(const InputEvent* event, Control* button, i32 code);
i32 Stepper_Down_Callback(const InputEvent* event, Control* button, i32 code);
