// Screen 6: the options window in the shared front-end frame's side frame.
// The renderer is only named (it changes through the start-up choice); the
// resolution and the 3D sound provider are radio groups whose buttons carry
// the device options' ids, so the chosen buttons are the record to apply.
#include "control/text/text_tables.h"
#include "screens/frame/front_frame.h"
#include "screens/lists/setup_lists.h"
#include "screens/options/option_records.h"
#include "screens/options/options_screens.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

constexpr i32 OPTIONS_TEXT_HEADING_RENDERER = 4110;
constexpr i32 OPTIONS_TEXT_HEADING_RESOLUTION = 4135;
constexpr i32 OPTIONS_TEXT_HEADING_SOUND = 4120;
constexpr i32 OPTIONS_TEXT_HELP_BACK = 4021;
constexpr i32 OPTIONS_TEXT_HELP_APPLY = 4002;
// The provider names of radios 1041..1046, in their order.
constexpr i32 OPTIONS_PROVIDER_COUNT = SOUND_OUTPUT_DOLBY - SOUND_OUTPUT_OFF + 1;
// The texts do not rise with the ids, hence a table: index 2 belongs to id 1043, DS3D, and holds
// 4125.
constexpr i32 OPTIONS_PROVIDER_TEXTS[OPTIONS_PROVIDER_COUNT] = {4121, 4126, 4125, 4124, 4123, 4122};
// The provider names' own control ids, 8 .. 13.
constexpr u16 OPTIONS_ID_FIRST_PROVIDER_NAME = 8;
constexpr u16 OPTIONS_ID_RESOLUTION_640_NAME = 14;
constexpr u16 OPTIONS_ID_RESOLUTION_800_NAME = 15;
constexpr i32 OPTIONS_RESOLUTION_COUNT = RESOLUTION_800 - RESOLUTION_640 + 1;
// The offered-choice flags follow the ids in the same order.
constexpr i32 OPTIONS_FIRST_RESOLUTION_FLAG = DEVICE_FLAG_640;
// The sound flags must stay in the order of the radio ids, because one index serves both: index 3
// is id 1044 and flag 11, both A3D.
constexpr i32 OPTIONS_FIRST_PROVIDER_FLAG = DEVICE_FLAG_SOUND_OFF;

constexpr i32 OPTIONS_ALIGN_LEFT = 0;
constexpr i32 OPTIONS_ALIGN_TOP = 0;
constexpr i32 OPTIONS_ALIGN_CENTRED = 2;
constexpr i32 OPTIONS_SIZE_FROM_IMAGE = -1;
constexpr i32 OPTIONS_RADIO_PITCH = 20;
// Must match what Options_Declare_Window writes: eight entries up to the sound heading, six
// provider names, the provider group and two buttons.
constexpr i32 OPTIONS_WINDOW_CHILD_COUNT = 17;
// Colour entries of the texts beside black: the highlight and entry 6.
constexpr i32 OPTIONS_COLOUR_HIGHLIGHT = 1;
constexpr i32 OPTIONS_COLOUR_LIGHT = 6;

constexpr i16 OPTIONS_KEY_ESC = 1;
constexpr i16 OPTIONS_KEY_DIGIT_1 = 2;
constexpr i16 OPTIONS_KEY_DIGIT_3 = 4;
constexpr i16 OPTIONS_KEY_ENTER = 28;
constexpr i16 OPTIONS_ANY_MODIFIERS = 0;

constexpr u8 OPTIONS_RADIO_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 1, 1, 1, 1, 0, 0};
constexpr char OPTIONS_WINDOW_LABEL[] = "MENU BAR";
constexpr char OPTIONS_RADIO_IMAGE[] = "mjichb";

u32 Options_Window_Colours[COLOR_COUNT];
u32 Options_Text_Colours[COLOR_COUNT];

// These descriptors point at one another, the window at its children and the two groups at their
// radios, so they need static storage that outlives Options_Declare_Window.
ControlDesc Options_Resolution_Radios[OPTIONS_RESOLUTION_COUNT];
ControlDesc Options_Provider_Radios[OPTIONS_PROVIDER_COUNT];
ControlDesc Options_Window_Children[OPTIONS_WINDOW_CHILD_COUNT];
ControlDesc Options_Window;

// A click on a radio changes no setting. The choice counts only when Options_Apply_Callback looks
// for the checked buttons.
i32 Options_Always_True(const InputEvent*, Control*, i32) {
    return 1;
}

// Each table is filled completely first and the two special entries are written afterwards; the
// other way round the loop would overwrite them.
void Options_Fill_Colours() {
    for (u32& c : Options_Window_Colours) c = UI_Color(235, 235, 235);
    for (u32& c : Options_Text_Colours) c = UI_Color(0, 0, 0);
    Options_Text_Colours[OPTIONS_COLOUR_HIGHLIGHT] = UI_Color(255, 45, 1);
    Options_Text_Colours[OPTIONS_COLOUR_LIGHT] = UI_Color(235, 235, 235);
}

ControlDesc Options_Text(u16 id, i32 x, i32 y, const MemHandle* font, i32 vAlign,
                         const char* label) {
    ControlDesc d = Plain_Desc(id, CT_CONTROL, PT_TEXT, x, y, 95, 17);
    d.loaded = font;
    d.colours = Options_Text_Colours;
    d.param = OPTIONS_ALIGN_LEFT;
    d.vAlign = vAlign;
    d.label = label;
    return d;
}

ControlDesc Options_Heading(i32 x, i32 y, i32 text) {
    return Options_Text(0, x, y, &LargeMenuFont, OPTIONS_ALIGN_CENTRED, GetErrorMsg(text));
}

ControlDesc Options_Radio(i32 id, i32 y, i32 w, i32 h) {
    ControlDesc d = Plain_Desc(static_cast<u16>(id), CT_RADIO_BUTTON, PT_IMAGE, 0, y, w, h);
    d.fNameToLoad = OPTIONS_RADIO_IMAGE;
    d.stateMap = OPTIONS_RADIO_STATE_MAP;
    d.callback = Options_Always_True;
    return d;
}

// Radio positions count from the corner of the group. Provider radio 3 has y 60 in a group at y
// 193, which puts it level with its name at 193 + 60 = 253. Moving a group means moving the names
// too.
ControlDesc Options_Choice(u16 id, i32 x, i32 y, i32 h, ControlDesc* radios, i32 count) {
    ControlDesc d = Plain_Desc(id, CT_CONTAINER, PT_NONE, x, y, 32, h);
    d.childCount = count;
    d.children = radios;
    return d;
}

ControlDesc Options_Button(u16 id, const char* shape, i32 x, i32 text, ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, 324, 26, 26);
    d.label = GetErrorMsg(text);
    d.callback = callback;
    return d;
}

// Runs each time the screen is created, so labels and colours are fetched again rather than kept
// from the last visit. Children are written through a running pointer, and their number is taken
// from it at the end.
void Options_Declare_Window() {
    Options_Fill_Colours();
    for (i32 k = 0; k < OPTIONS_RESOLUTION_COUNT; ++k)
        Options_Resolution_Radios[k] =
            Options_Radio(RESOLUTION_640 + k, OPTIONS_RADIO_PITCH * k, 15, 12);
    for (i32 k = 0; k < OPTIONS_PROVIDER_COUNT; ++k)
        Options_Provider_Radios[k] = Options_Radio(SOUND_OUTPUT_OFF + k, OPTIONS_RADIO_PITCH * k,
                                                   OPTIONS_SIZE_FROM_IMAGE, 0);
    ControlDesc* c = Options_Window_Children;
    *c++ = Shape_Desc(0, CT_CONTAINER, "mjopo", 0, 0, 146, 149);
    *c++ = Options_Heading(79, 168, OPTIONS_TEXT_HEADING_RENDERER);
    *c++ = Options_Text(ID_RENDERER_NAME, 79, 188, &MenuFont, OPTIONS_ALIGN_CENTRED, "");
    *c++ = Options_Heading(79, 237, OPTIONS_TEXT_HEADING_RESOLUTION);
    *c++ = Options_Text(OPTIONS_ID_RESOLUTION_640_NAME, 79, 257, &MenuFont, OPTIONS_ALIGN_TOP,
                        "640x480");
    *c++ = Options_Text(OPTIONS_ID_RESOLUTION_800_NAME, 79, 277, &MenuFont, OPTIONS_ALIGN_TOP,
                        "800x600");
    *c++ = Options_Choice(ID_RESOLUTION_CHOICE, 139, 257, 75, Options_Resolution_Radios,
                          OPTIONS_RESOLUTION_COUNT);
    *c++ = Options_Heading(196, 168, OPTIONS_TEXT_HEADING_SOUND);
    // For k = 2 this gives control id 10, y 233 and text 4125, beside the radio with id 1043.
    for (i32 k = 0; k < OPTIONS_PROVIDER_COUNT; ++k)
        *c++ = Options_Text(static_cast<u16>(OPTIONS_ID_FIRST_PROVIDER_NAME + k), 213,
                            193 + OPTIONS_RADIO_PITCH * k, &MenuFont, OPTIONS_ALIGN_TOP,
                            GetErrorMsg(OPTIONS_PROVIDER_TEXTS[k]));
    *c++ = Options_Choice(ID_PROVIDER_CHOICE, 196, 193, 170, Options_Provider_Radios,
                          OPTIONS_PROVIDER_COUNT);
    *c++ = Options_Button(ID_OPTIONS_BACK, "mjscex", 79, OPTIONS_TEXT_HELP_BACK,
                          Default_Button_Callback);
    *c++ = Options_Button(ID_OPTIONS_APPLY, "mjscok", 139, OPTIONS_TEXT_HELP_APPLY,
                          Options_Apply_Callback);
    Options_Window = Plain_Desc(ID_OPTIONS_WINDOW, CT_CONTAINER, PT_COLOR, 0, 0, 367, 375);
    Options_Window.colours = Options_Window_Colours;
    Options_Window.label = OPTIONS_WINDOW_LABEL;
    // Counted from the pointer, so it follows the entries actually written, 17 at present. A new
    // child also needs a larger OPTIONS_WINDOW_CHILD_COUNT.
    Options_Window.childCount = static_cast<i32>(c - Options_Window_Children);
    Options_Window.children = Options_Window_Children;
}

// Any id other than the two hardware renderers is named software, in line with Options_GetDevices,
// which reports software for a driver it does not list.
i32 Options_Renderer_Text(i32 renderer) {
    if (renderer == RENDERER_DIRECT3D) return TEXT_RENDERER_DIRECT3D;
    if (renderer == RENDERER_GLIDE) return TEXT_RENDERER_GLIDE;
    return TEXT_RENDERER_SOFTWARE;
}

// Guards the static_cast to StateButton in Options_Mark_Group, which does no check of its own at
// run time.
bool Options_Is_Button(const Control* c) {
    return c->type == CT_STATE_BUTTON || c->type == CT_PUSH_BUTTON || c->type == CT_RADIO_BUTTON ||
           c->type == CT_CHECK_BUTTON || c->type == CT_DUAL_PUSH_BUTTON;
}

// Tells Options_Init how to go on: Done continues, NoRadio ends early but counts as success, and
// NotAButton makes it fail.
enum class Options_Marked { Done, NoRadio, NotAButton };

// Selects the radio of the current id in the group and disables each radio
// whose offered flag is 0.
Options_Marked Options_Mark_Group(Control* group, i32 current, i32 firstId, i32 firstFlag,
                                  i32 count) {
    // With no radio for the current id the group is left as it was, and the offered flags are not
    // applied either.
    Control* radio = group->FindChildById(static_cast<u16>(current));
    if (!radio) return Options_Marked::NoRadio;
    if (!Options_Is_Button(radio)) return Options_Marked::NotAButton;
    auto* button = static_cast<StateButton*>(radio);
    // The index is written directly instead of through SetState, so UpdateFrame has to come after
    // it to work from the new value.
    button->stateIndex = 1;
    button->UpdateFrame();
    // One index walks flags and ids together: for the providers k = 4 tests flag 8 + 4 = 12, EAX,
    // and disables radio 1041 + 4 = 1045 when it is 0. The current radio is not exempt, so a
    // choice in use but not offered is marked first and disabled afterwards.
    for (i32 k = 0; k < count; ++k) {
        if (Device_Flags[firstFlag + k]) continue;
        if (Control* off = group->FindChildById(static_cast<u16>(firstId + k)))
            off->SetState(STATE_DISABLED, CODE_DISABLED);
    }
    return Options_Marked::Done;
}

// The id of the group's chosen radio; the current value when none is.
i32 Options_Chosen_Id(Control* group, i32 current) {
    const Control* chosen = Find_Checked_Item(group);
    return chosen ? chosen->id : current;
}

// A missing window, a missing child and a child that is no container all give null, so callers
// need a single test.
Control* Options_Group_Of(Control* window, u16 id) {
    Control* group = window ? window->FindChildById(id) : nullptr;
    return group && group->type == CT_CONTAINER ? group : nullptr;
}

}  // namespace

// Brings the freshly built controls in line with the live settings: it names the renderer, then
// marks the current radio and disables unavailable ones in each group. It returns 0 when an
// expected control is missing or of the wrong kind.
i32 Options_Init(const ControlDesc*, Control* root) {
    Control* window = root ? FindCtrl(root, ID_OPTIONS_WINDOW) : nullptr;
    if (!window) return 0;
    Control* label = window->FindChildById(ID_RENDERER_NAME);
    // The picture type is checked because the label is cast to TextPicture below.
    if (!label || !label->picture || label->picture->type != PT_TEXT) return 0;
    DeviceOptions devices{};
    // Besides filling the record this refreshes Stored_Device_Ids.
    if (!Options_GetDevices(&devices)) return 0;
    static_cast<TextPicture*>(label->picture)
        ->SetText(GetErrorMsg(Options_Renderer_Text(devices.renderer)));
    Control* resolutions = Options_Group_Of(window, ID_RESOLUTION_CHOICE);
    if (!resolutions) return 0;
    // NoRadio returns at once, so in that case the provider group is neither marked nor limited to
    // the offered choices.
    switch (Options_Mark_Group(resolutions, devices.resolution, RESOLUTION_640,
                               OPTIONS_FIRST_RESOLUTION_FLAG, OPTIONS_RESOLUTION_COUNT)) {
        case Options_Marked::NoRadio:
            return 1;
        case Options_Marked::NotAButton:
            return 0;
        case Options_Marked::Done:
            break;
    }
    Control* providers = Options_Group_Of(window, ID_PROVIDER_CHOICE);
    if (!providers) return 0;
    switch (Options_Mark_Group(providers, devices.soundOutput, SOUND_OUTPUT_OFF,
                               OPTIONS_FIRST_PROVIDER_FLAG, OPTIONS_PROVIDER_COUNT)) {
        case Options_Marked::NoRadio:
            return 1;
        case Options_Marked::NotAButton:
            return 0;
        case Options_Marked::Done:
            break;
    }
    return 1;
}

i32 Options_Apply_Callback(const InputEvent* event, Control* control, i32 code) {
    // Other codes give 0, while an activation from a control other than the apply button gives 1
    // and changes nothing.
    if (code != CODE_ACTIVATED) return 0;
    if (!control || control->id != ID_OPTIONS_APPLY) return 1;
    DeviceOptions devices{};
    // Reads the live settings again for two reasons: they stand in for a group with no chosen
    // radio, and the refreshed stored record lets Options_SetDevices compare with the present
    // state, not with that of when the screen opened.
    if (!Options_GetDevices(&devices)) return 0;
    // The apply button is a direct child of the options window, so its parent is where both groups
    // are found. Nesting the button deeper would break this lookup.
    Control* window = control->parent;
    Control* resolutions = Options_Group_Of(window, ID_RESOLUTION_CHOICE);
    Control* providers = Options_Group_Of(window, ID_PROVIDER_CHOICE);
    if (!resolutions || !providers) return 0;
    devices.resolution = Options_Chosen_Id(resolutions, devices.resolution);
    devices.soundOutput = Options_Chosen_Id(providers, devices.soundOutput);
    // Both choices are already copied into the record, so nothing after this call needs the
    // controls.
    Default_Button_Callback(event, control, CODE_ACTIVATED);
    Options_SetDevices(&devices);
    return 1;
}

// The descriptors must be declared before the side frame takes them, and the side frame must be
// set before the board is built. Modes and hot keys follow only when the board exists; on failure
// the result is null.
Control* Create_Options_Menu_Panel(i32) {
    Reset_Panel_Layout();
    Set_Menu_Bar_Row();
    Options_Declare_Window();
    // The window takes the side frame's place in its neutral rectangle.
    const ControlDesc* side = Side_Frame_Desc();
    // The rectangle is read from the side frame and handed back unchanged; only the content is
    // replaced, by one child, the window.
    Set_Side_Frame(side->x, side->y, side->width, side->height, &Options_Window, 1);
    Control* root = Init_Menu_Board(Front_Frame_Root(), Options_Init, nullptr);
    if (!root) return nullptr;
    Set_Front_End_Modes(1, 2, 1);
    // Each button has two keys: back takes 1 and Esc, apply takes 3 and Enter. The scan code of a
    // digit key from 1 to 9 is the digit plus one, so key 3 is code 4.
    Panel_SetHotKey(ID_OPTIONS_BACK, OPTIONS_KEY_DIGIT_1, OPTIONS_ANY_MODIFIERS);
    Panel_SetHotKey2(ID_OPTIONS_BACK, OPTIONS_KEY_ESC, OPTIONS_ANY_MODIFIERS);
    Panel_SetHotKey(ID_OPTIONS_APPLY, OPTIONS_KEY_DIGIT_3, OPTIONS_ANY_MODIFIERS);
    Panel_SetHotKey2(ID_OPTIONS_APPLY, OPTIONS_KEY_ENTER, OPTIONS_ANY_MODIFIERS);
    return root;
}

// Clears the control table and frees the panel image, then closes the board and picks the next
// screen from its result.
void Flush_Options_Menu_Panel() {
    Set_Front_End_Modes(0, 0, 0);
    Clear_Ctrl_Table();
    Free_Panel_Image();
    const i32 result = Close_Panel(Main_Board());
    if (result == RESULT_FONT_CHOOSER) {
        // The font chooser is the one result this function itself sends to a screen other than the
        // main menu.
        SetNextPanel(SCREEN_FONT_CHOOSER, 0);
    } else if (result == ID_OPTIONS_APPLY || result == ID_OPTIONS_BACK) {
        // Apply and back lead to the same place, since Options_Apply_Callback has already dealt
        // with the settings by the time the panel closes.
        SetNextPanel(SCREEN_MAIN_MENU, 0);
    } else if (!MainMenu_Command(result)) {
        // A result that MainMenu_Command does not handle falls back to the main menu, so a next
        // panel is still set.
        SetNextPanel(SCREEN_MAIN_MENU, 0);
    }
}
