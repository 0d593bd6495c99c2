// The options over the battle: a single game's (58), a network game's (54)
// and the second page both open (55). They edit copies of the game options
// record; the volume sliders sound while they are dragged, everything else
// takes effect when the player confirms.
#pragma once

#include "platform/types.h"
#include "screens/options/option_records.h"
#include "ui/controls/control_desc.h"

class Control;

// Buttons of the options panels.
constexpr u16 ID_OPTIONS_CANCEL = 1002;
constexpr u16 ID_OPTIONS_CONFIRM = 1000;
constexpr u16 ID_OPTIONS_MORE = 1056;
// Their back button's label.
constexpr i32 TEXT_OPTIONS_BACK = 4020;
// The sliders and the check box.
constexpr u16 ID_SPEED_SLIDER = 1019;
constexpr u16 ID_SOUND_SLIDER = 1020;
constexpr u16 ID_MUSIC_SLIDER = 1021;
constexpr u16 ID_DELAY_SLIDER = 1023;
constexpr u16 ID_SCROLL_SLIDER = 1047;
constexpr u16 ID_LIGHT_CHECK = 1052;

// The sliders' working values, 0..255 each; the sliders write them while
// they are dragged.
struct OptionSliders {
    i32 speed;
    i32 scroll;
    i32 sound;
    i32 music;
    i32 delay;
};
extern OptionSliders Option_Working;
// The copy panels 58 and 54 edit, and the copy of panel 55.
extern GameOptions Ingame_Options;
extern GameOptions Ingame_Options_Detail;

Control* Create_Game_Options_Panel(i32 caller);
i32 Flush_Game_Options_Panel();
Control* Create_Net_Game_Options_Panel(i32 caller);
i32 Flush_Net_Game_Options_Panel();
Control* Create_Options_Detail_Panel(i32 caller);
i32 Flush_Options_Detail_Panel();

// Init callbacks: the thumbs placed from the working values, the check box
// from the copy. 0 when the board is not a container.
i32 Options_InitSliders(const ControlDesc* desc, Control* board);
i32 NetOptions_InitSliders(const ControlDesc* desc, Control* board);
i32 MoreOptions_InitChecks(const ControlDesc* desc, Control* board);
// The volume sliders apply their value at once; 0 when the slider refused
// the event.
i32 Options_VolumeSlider_OnEvent(const InputEvent* event, Control* slider, i32 code);
// The check box's new state goes into the light effects field.
i32 MoreOptions_OnCheck(const InputEvent* event, Control* control, i32 code);
