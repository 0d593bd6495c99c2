/*
 * Builds and closes the two slider pages, one for a single game and one for a network game.
 * Opening a page copies the game options into Ingame_Options and from there into Option_Working,
 * whose fields the sliders write while they are dragged. A table of rows describes each page, and
 * one routine turns it into descriptors, so the pages differ mainly in their data. On confirm the
 * flush moves the working values back into the record and stores it. The values must be loaded
 * before the build, because the init callback places the thumbs from them.
 */
#include <iterator>

#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "screens/ingame/game_menus.h"
#include "screens/ingame/ingame_options.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/panel_manager.h"
#include "ui/scroll/scroll_bar.h"

namespace {

constexpr i32 TEXT_OPTIONS_TITLE = 4101;
constexpr i32 TEXT_NET_BACK = 4021;
constexpr i32 TEXT_MORE = 4104;
constexpr i32 TEXT_CONFIRM = 4003;
constexpr i32 TEXT_SLOW = 4164, TEXT_FAST = 4165;
constexpr i32 TEXT_QUIET = 4160, TEXT_LOUD = 4161;
constexpr i32 TEXT_SHORT_DELAY = 4162, TEXT_LONG_DELAY = 4163;
constexpr i32 OPTIONS_BUTTON_Y = 225;
constexpr i32 SLIDER_X = 146;
constexpr i32 SLIDER_WIDTH = 170;
constexpr i32 END_LABEL_X = 145;
constexpr i32 TEXT_ALIGN_LEFT = 0;
constexpr i32 TEXT_ALIGN_RIGHT = 1;
constexpr i32 TRACK_SPLIT_ENDS = 1 << 16;

// One slider's text ids, heights, control id and target. The x positions and widths are shared by
// all rows. A new slider needs an entry here and its id in the list its init callback gives to
// Place_Thumbs, or its thumb stays at the start.
struct SliderRow {
    i32 label;
    i32 labelY;
    i32 trackY;
    u16 id;
    i32 sliderY;
    i32 endLow;
    i32 endHigh;
    i32 endY;
    // Where the slider writes while it is dragged.
    i32 OptionSliders::*value;
};

constexpr SliderRow SINGLE_ROWS[] = {
    {4131, 41, 36, ID_SPEED_SLIDER, 37, TEXT_SLOW, TEXT_FAST, 58, &OptionSliders::speed},
    {4150, 80, 75, ID_SCROLL_SLIDER, 76, TEXT_SLOW, TEXT_FAST, 98, &OptionSliders::scroll},
    {4120, 120, 115, ID_SOUND_SLIDER, 116, TEXT_QUIET, TEXT_LOUD, 138, &OptionSliders::sound},
    {4151, 159, 155, ID_MUSIC_SLIDER, 156, TEXT_QUIET, TEXT_LOUD, 178, &OptionSliders::music},
};

// The game-speed row of the network panel shows the game's speed and takes
// no input: a network game's speed comes from its settings.
constexpr SliderRow NET_ROWS[] = {
    {4131, 27, 26, ID_SPEED_SLIDER, 27, TEXT_SLOW, TEXT_FAST, 43, &OptionSliders::speed},
    {4150, 65, 65, ID_SCROLL_SLIDER, 66, TEXT_SLOW, TEXT_FAST, 82, &OptionSliders::scroll},
    {4120, 105, 105, ID_SOUND_SLIDER, 106, TEXT_QUIET, TEXT_LOUD, 123, &OptionSliders::sound},
    {4151, 143, 145, ID_MUSIC_SLIDER, 146, TEXT_QUIET, TEXT_LOUD, 163, &OptionSliders::music},
    {4136, 184, 185, ID_DELAY_SLIDER, 186, TEXT_SHORT_DELAY, TEXT_LONG_DELAY, 203,
     &OptionSliders::delay},
};

// Taken from the longer table: five rows against the single game's four. A table that outgrows
// NET_ROWS must raise this, since the descriptor arrays are sized by it.
constexpr i32 ROW_MAX = std::size(NET_ROWS);
constexpr i32 BUTTON_COUNT = 3;
// Per row: the label, the track, two end labels and the slider.
constexpr i32 ROW_CHILDREN = 5;

ControlDesc Panel_Text(i32 x, i32 y, i32 w, i32 h, i32 text, i32 align) {
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_TEXT, x, y, w, h);
    d.loaded = &MenuFont;
    d.colours = Panel_Text_Block();
    d.param = align;
    d.label = GetErrorMsg(text);
    return d;
}

// The volume sliders get a callback that also applies the value, and the others the plain slider
// handler. A speed slider that is only shown gets none, so dragging cannot change its working
// value.
ControlCallback Row_Callback(u16 id, bool speedShown) {
    if (id == ID_SOUND_SLIDER || id == ID_MUSIC_SLIDER) return Options_VolumeSlider_OnEvent;
    if (id == ID_SPEED_SLIDER && speedShown) return nullptr;
    return Slider_OnEvent;
}

// The panel's descriptors: frame, buttons, labels, tracks, end labels,
// sliders, in that order; the thumbs are the sliders' children.
struct OptionsBoard {
    // Room for the larger page: 4 + 3 + 5 * 5 = 32 descriptors. The single game's page uses 4 + 3
    // + 5 * 4 = 27 of them.
    ControlDesc children[FRAME_CHILD_COUNT + BUTTON_COUNT + ROW_CHILDREN * ROW_MAX];
    ControlDesc thumbs[ROW_MAX];
    i32 count = 0;
};

// Fills the descriptors kind by kind rather than row by row. For four rows the frame takes places
// 0 to 3, the buttons 4 to 6, the labels 7 to 10, the tracks 11 to 14, the end labels 15 to 22 and
// the sliders 23 to 26, so each slider comes after its track.
void Declare_Options(OptionsBoard& b, i32 width, i32 backLabel, const SliderRow* rows, i32 nRows,
                     i32 labelX, bool speedShown) {
    Standard_Frame(b.children, 0, 0, width, 320);
    i32 n = FRAME_CHILD_COUNT;
    b.children[n++] =
        Panel_Button(ID_OPTIONS_CANCEL, "MSGoBwd", 104, OPTIONS_BUTTON_Y, GetErrorMsg(backLabel));
    b.children[n++] =
        Panel_Button(ID_OPTIONS_MORE, "MSOptnD", 171, OPTIONS_BUTTON_Y, GetErrorMsg(TEXT_MORE));
    b.children[n++] = Panel_Button(ID_OPTIONS_CONFIRM, "MSGoFwd", 238, OPTIONS_BUTTON_Y,
                                   GetErrorMsg(TEXT_CONFIRM));
    for (i32 i = 0; i < nRows; ++i)
        b.children[n++] =
            Panel_Text(labelX, rows[i].labelY, 90, 25, rows[i].label, TEXT_ALIGN_RIGHT);
    for (i32 i = 0; i < nRows; ++i)
        b.children[n++] = Shape_Desc(0, CT_CONTROL, "MHScrlBr", SLIDER_X, rows[i].trackY,
                                     SLIDER_WIDTH | TRACK_SPLIT_ENDS, 14);
    // Both end labels of a row use the same rectangle and differ in alignment, which puts the low
    // text at its left edge and the high text at its right.
    for (i32 i = 0; i < nRows; ++i) {
        b.children[n++] =
            Panel_Text(END_LABEL_X, rows[i].endY, 153, 20, rows[i].endLow, TEXT_ALIGN_LEFT);
        b.children[n++] =
            Panel_Text(END_LABEL_X, rows[i].endY, 153, 20, rows[i].endHigh, TEXT_ALIGN_RIGHT);
    }
    for (i32 i = 0; i < nRows; ++i) {
        // The thumb starts at the slider's origin; the init callback moves it to the working
        // value.
        b.thumbs[i] = Shape_Desc(0, CT_CONTROL, "MScrlBtn", 0, 0, SIZE_FROM_SHAPE, 0);
        b.thumbs[i].stateMap = CHOICE_STATE_MAP;
        ControlDesc s = Plain_Desc(rows[i].id, CT_CONTAINER, PT_NONE, SLIDER_X, rows[i].sliderY,
                                   SLIDER_WIDTH, 17);
        // The slider is given the address of its working field as an integer. Option_Working is a
        // global, so the address stays valid for as long as the board is open.
        s.value = reinterpret_cast<std::intptr_t>(&(Option_Working.*rows[i].value));
        s.callback = Row_Callback(rows[i].id, speedShown);
        s.childCount = 1;
        // Points into the same OptionsBoard. A copy of the struct would still refer to the first
        // one's thumbs, so it is passed by reference and must last until the board is built.
        s.children = &b.thumbs[i];
        b.children[n++] = s;
    }
    b.count = n;
}

Control* Build_Options(const OptionsBoard& b, i32 width, BoardInitFn init) {
    const ControlDesc root =
        Panel_Root(50, width, 320, GetErrorMsg(TEXT_OPTIONS_TITLE), b.children, b.count);
    Control* board = Build_Panel(&root, init);
    if (!board) return nullptr;
    // Digit 1 or Escape goes back, digit 2 opens the second page, and digit 3 or Enter confirms.
    // The digits' scan codes follow each other: 2, 3 and 4.
    Bind_Hot_Keys(ID_OPTIONS_CANCEL, SCAN_DIGIT_1, SCAN_ESCAPE);
    Panel_SetHotKey(ID_OPTIONS_MORE, SCAN_DIGIT_1 + 1, NO_MODIFIERS);
    Bind_Hot_Keys(ID_OPTIONS_CONFIRM, SCAN_DIGIT_1 + 2, SCAN_ENTER_KEY);
    return board;
}

// Fails only when the board has no container root. An id without a control is skipped, so one
// missing slider does not stop the others from being placed.
i32 Place_Thumbs(Control* board, std::initializer_list<u16> ids) {
    Control* root = Panel_Root_Of(board);
    if (!root || root->type != CT_CONTAINER) return 0;
    for (u16 id : ids)
        if (Control* slider = root->FindChildById(id)) Slider_UpdateThumb(slider);
    return 1;
}

}  // namespace

OptionSliders Option_Working = {};
GameOptions Ingame_Options = {};

Control* Create_Game_Options_Panel(i32) {
    if (!Options_GetGame(&Ingame_Options)) return nullptr;
    // The working values are wider than the record's bytes because the sliders write whole i32
    // fields through the address they are given.
    Option_Working.speed = Ingame_Options.gameSpeed;
    Option_Working.scroll = Ingame_Options.scrollSpeed;
    Option_Working.sound = Ingame_Options.soundVolume;
    Option_Working.music = Ingame_Options.musicVolume;
    OptionsBoard b;
    // The width goes to both calls and must be the same in each: the first sizes the frame, the
    // second the root around it. The speed slider takes input here.
    Declare_Options(b, 385, TEXT_OPTIONS_BACK, SINGLE_ROWS, std::size(SINGLE_ROWS), 42, false);
    return Build_Options(b, 385, Options_InitSliders);
}

i32 Options_InitSliders(const ControlDesc*, Control* board) {
    return Place_Thumbs(board,
                        {ID_SPEED_SLIDER, ID_SCROLL_SLIDER, ID_SOUND_SLIDER, ID_MUSIC_SLIDER});
}

i32 Options_VolumeSlider_OnEvent(const InputEvent* event, Control* slider, i32 code) {
    // The slider handler must run first, as it updates the working value that is applied below.
    if (!Slider_OnEvent(event, slider, code)) return 0;
    if (slider->id == ID_SOUND_SLIDER) Options_SetSoundVolume(Option_Working.sound);
    if (slider->id == ID_MUSIC_SLIDER) Options_SetMusicVolume(Option_Working.music);
    return 1;
}

i32 Flush_Game_Options_Panel() {
    const i32 result = Close_Panel(Main_Board());
    // The volumes heard while dragging were a preview.
    Options_SetSoundVolume(Ingame_Options.soundVolume);
    // Dragging changes only Option_Working, so the record still holds the volumes read at opening.
    // They are put back before the result is looked at, and only a confirm replaces them.
    Options_SetMusicVolume(Ingame_Options.musicVolume);
    switch (result) {
        case ID_OPTIONS_CONFIRM:
            // The casts keep the values intact because the sliders stay within 0 to 255.
            Ingame_Options.gameSpeed = static_cast<u8>(Option_Working.speed);
            Ingame_Options.scrollSpeed = static_cast<u8>(Option_Working.scroll);
            Ingame_Options.soundVolume = static_cast<u8>(Option_Working.sound);
            Ingame_Options.musicVolume = static_cast<u8>(Option_Working.music);
            // The whole record is stored, so options without a slider on this page go back as they
            // were read.
            Options_SetGame(&Ingame_Options);
            break;
        case ID_OPTIONS_CANCEL:
            SetNextPanel(SCREEN_SINGLE_GAME_MENU, 0);
            break;
        case ID_OPTIONS_MORE:
            // Names this page as the caller so that the second page returns to it.
            // Create_Game_Options_Panel reloads the working values each time it runs, so slider
            // moves not yet confirmed do not survive the visit.
            SetNextPanel(SCREEN_MORE_GAME_OPTIONS, SCREEN_SINGLE_GAME_OPTIONS);
            break;
        default:
            // A result from none of the three buttons brings the same page up again.
            ReloadPanel();
            break;
    }
    return 1;
}

Control* Create_Net_Game_Options_Panel(i32) {
    if (!Options_GetGame(&Ingame_Options)) return nullptr;
    // The speed is loaded too, although it cannot be changed here, because its thumb is placed
    // from the working value.
    Option_Working.speed = Ingame_Options.gameSpeed;
    Option_Working.delay = Ingame_Options.netDelay;
    Option_Working.scroll = Ingame_Options.scrollSpeed;
    Option_Working.sound = Ingame_Options.soundVolume;
    Option_Working.music = Ingame_Options.musicVolume;
    OptionsBoard b;
    Declare_Options(b, 370, TEXT_NET_BACK, NET_ROWS, std::size(NET_ROWS), 40, true);
    return Build_Options(b, 370, NetOptions_InitSliders);
}

i32 NetOptions_InitSliders(const ControlDesc*, Control* board) {
    if (!Place_Thumbs(board, {ID_SPEED_SLIDER, ID_DELAY_SLIDER, ID_SCROLL_SLIDER, ID_SOUND_SLIDER,
                              ID_MUSIC_SLIDER}))
        return 0;
    // Place_Thumbs has succeeded, so the root is known to exist. The speed thumb is placed first
    // and the slider is disabled afterwards.
    if (Control* speed = Panel_Root_Of(board)->FindChildById(ID_SPEED_SLIDER))
        speed->SetState(STATE_DISABLED, CODE_DISABLED);
    return 1;
}

i32 Flush_Net_Game_Options_Panel() {
    switch (Close_Panel(Main_Board())) {
        case ID_OPTIONS_CONFIRM:
            // The game speed is left out: the record keeps the value read at opening and is stored
            // with it.
            Ingame_Options.netDelay = static_cast<u8>(Option_Working.delay);
            Ingame_Options.scrollSpeed = static_cast<u8>(Option_Working.scroll);
            Ingame_Options.soundVolume = static_cast<u8>(Option_Working.sound);
            Ingame_Options.musicVolume = static_cast<u8>(Option_Working.music);
            Options_SetGame(&Ingame_Options);
            break;
        case ID_OPTIONS_CANCEL:
            SetNextPanel(SCREEN_NET_GAME_MENU, 0);
            break;
        case ID_OPTIONS_MORE:
            SetNextPanel(SCREEN_MORE_GAME_OPTIONS, SCREEN_NET_GAME_OPTIONS);
            break;
        default:
            ReloadPanel();
            break;
    }
    return 1;
}
