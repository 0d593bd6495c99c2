// Panel 62: the player gives ki and ore to another player. The amounts are
// kept between openings; the send cuts them to what the team holds and
// issues one command that every machine carries out on the same tick.
#include <cstdio>
#include <cstdlib>

#include "ai/team/team.h"
#include "ai/team/team_slots.h"
#include "ai/team/team_tribute.h"
#include "control/message/message_lines.h"
#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "screens/diplomacy/diplomacy_panels.h"
#include "screens/diplomacy/row_controls.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "world/map/map_view_hooks.h"

namespace {

constexpr i32 TEXT_TRADE_TITLE = 4834;
constexpr i32 AMOUNT_ALIGN_RIGHT = 1;
constexpr i32 TRADE_ICON_SIZE = 16;
// With eight partners the step shrinks to 17: the last row starts at 36 + 7 * 17 = 155 and ends at
// 168, above the ki line at 176.
constexpr PartnerLayout TRADE_ROWS = {36, 20, 115, 13};
// Two icons, two amounts, four spinner buttons, the back and OK buttons and the radio group.
constexpr i32 TRADE_FIXED_CHILDREN = 11;

// Descriptors take the address of these pointers, not the shapes, so the pointers need static
// storage.
Shape* Ki_Icon = nullptr;
Shape* Ore_Icon = nullptr;
char Amount_Texts[2][16];

ControlDesc Icon(Shape** icon, i32 x, i32 y) {
    // Without the team's icons the place stays empty rather than the panel.
    if (!*icon) return Plain_Desc(0, CT_CONTROL, PT_NONE, x, y, TRADE_ICON_SIZE, TRADE_ICON_SIZE);
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_SHAPE, x, y, SIZE_FROM_SHAPE, 0);
    d.loaded = icon;
    return d;
}

ControlDesc Amount_Field(u16 id, i32 y, const char* text) {
    ControlDesc d = Row_Text(120, y, 50, 13, text);
    d.id = id;
    d.param = AMOUNT_ALIGN_RIGHT;
    return d;
}

// The value names the amount field that the button works on; Step_Amount reaches that field
// through the button's link.
ControlDesc Spinner(const char* shape, i32 x, i32 y, u16 field, ControlCallback callback,
                    const char* help) {
    ControlDesc d = Shape_Desc(0, CT_PUSH_BUTTON, shape, x, y, SIZE_FROM_SHAPE, 0);
    d.stateMap = CHOICE_STATE_MAP;
    d.label = help;
    d.callback = callback;
    d.value = field;
    return d;
}

// The cast holds only for a text picture, so the type is checked first; null covers both a missing
// field and another kind of picture.
TextPicture* Amount_Picture(Control* field) {
    if (!field || field->PictureType() != PT_TEXT) return nullptr;
    return static_cast<TextPicture*>(field->picture);
}

// The decimal value of an amount field's text, kept within 0..TRADE_MAX.
i32 Amount_Of(const TextPicture* text) {
    // Text without leading digits counts as 0. The limits are applied while the value is still a
    // long, before it is narrowed.
    const long v = std::strtol(text->text, nullptr, 10);
    return v < 0 ? 0 : v > TRADE_MAX ? TRADE_MAX : static_cast<i32>(v);
}

// The field's text is the only running amount: it is read, changed, limited and written back. A
// decrease at 0 stays at 0, and an increase less than one step below TRADE_MAX stops at TRADE_MAX.
i32 Step_Amount(Control* button, i32 code, i32 delta) {
    if (code != CODE_ACTIVATED) return 1;
    TextPicture* text = Amount_Picture(button->link);
    if (!text) return 1;
    i32 v = Amount_Of(text) + delta;
    v = v < 0 ? 0 : v > TRADE_MAX ? TRADE_MAX : v;
    char shown[16];
    std::snprintf(shown, sizeof shown, "%d", static_cast<int>(v));
    text->SetText(shown);
    button->link->Invalidate();
    return 1;
}

}  // namespace

i32 Number_Increase(const InputEvent*, Control* control, i32 code) {
    return Step_Amount(control, code, TRADE_STEP);
}

i32 Number_Decrease(const InputEvent*, Control* control, i32 code) {
    return Step_Amount(control, code, -TRADE_STEP);
}

i32 Trade_OnSend(const InputEvent* event, Control* control, i32 code) {
    if (code != CODE_ACTIVATED) return 0;
    if (control->id != ID_PANEL_OK) return 1;
    const TextPicture* ki = Amount_Picture(Board_Control(ID_TRADE_KI));
    const TextPicture* ore = Amount_Picture(Board_Control(ID_TRADE_ORE));
    if (!ki || !ore) return 0;
    // Stored before the partner is checked, so the typed amounts are kept even when no partner was
    // chosen and nothing is sent.
    Trade_Amounts[0] = Amount_Of(ki);
    Trade_Amounts[1] = Amount_Of(ore);
    if (!Selected_Partner) return 0;
    Tribute_Choice = TributeChoice{Selected_Partner->team, Trade_Amounts[0], Trade_Amounts[1], 0};
    Issue_Tribute();
    // Reached only after the tribute was issued; a press without a partner returns earlier and
    // never gets to the default button handling.
    return Default_Button_Callback(event, control, code);
}

Control* Create_Trade_Panel(i32) {
    Selected_Partner = nullptr;
    // The fields start with the amounts stored by the last press of OK.
    for (i32 i = 0; i < 2; ++i)
        std::snprintf(Amount_Texts[i], sizeof Amount_Texts[i], "%d",
                      static_cast<int>(Trade_Amounts[i]));
    // Ki takes the second resource's icon and ore the first's, the reverse of their order in
    // Trade_Amounts.
    Ki_Icon = GetSecondResourceIcon();
    Ore_Icon = GetFirstResourceIcon();
    if (!PartnerRows_Fill()) return nullptr;
    if (PartnerRows_Count() > PLAYER_ROW_MAX) {
        PartnerRows_Clear();
        return nullptr;
    }
    ControlDesc radios[DIPLOMACY_ROWS_SHOWN];
    ControlDesc children[FRAME_CHILD_COUNT + TRADE_FIXED_CHILDREN +
                         PARTNER_ROW_CONTROLS * DIPLOMACY_ROWS_SHOWN];
    Standard_Frame(children, 0, 0, 370, 320);
    i32 c = FRAME_CHILD_COUNT;
    children[c++] = Icon(&Ki_Icon, 80, 176);
    children[c++] = Amount_Field(ID_TRADE_KI, 176, Amount_Texts[0]);
    children[c++] = Spinner("MVScrlUp", 202, 176, ID_TRADE_KI, Number_Increase, "INC");
    children[c++] = Spinner("MVScrlDn", 217, 176, ID_TRADE_KI, Number_Decrease, "DEC");
    children[c++] = Icon(&Ore_Icon, 80, 196);
    children[c++] = Amount_Field(ID_TRADE_ORE, 196, Amount_Texts[1]);
    children[c++] = Spinner("MVScrlUp", 202, 196, ID_TRADE_ORE, Number_Increase, "INC");
    children[c++] = Spinner("MVScrlDn", 217, 196, ID_TRADE_ORE, Number_Decrease, "DEC");
    children[c++] =
        Panel_Button(ID_PANEL_CLOSE, "MSGoBwd", 104, 225, GetErrorMsg(TEXT_DIPLOMACY_BACK));
    ControlDesc send =
        Panel_Button(ID_PANEL_OK, "MSDeal", 238, 225, GetErrorMsg(TEXT_DIPLOMACY_CONFIRM));
    // Replaces the callback set by Panel_Button, so that the amounts are read while the board and
    // its fields still exist.
    send.callback = Trade_OnSend;
    children[c++] = send;
    // The rows are written one place further on, leaving a gap for the radio group, whose
    // descriptor needs the row count returned here. With three partners the group takes place c
    // and the rows the next 12, so c grows by 13 in all.
    const i32 n = Partner_Row_Controls(radios, children + c + 1, TRADE_ROWS);
    children[c++] = Row_Group(ID_ROW_GROUP, 81, 36, 30, 168, radios, n);
    c += PARTNER_ROW_CONTROLS * n;
    return Build_Row_Panel(TEXT_TRADE_TITLE, children, c);
}

void Flush_Trade_Panel() {
    const i32 result = Close_Panel(Main_Board());
    // OK needs no branch of its own, because Trade_OnSend has already issued the command. Back
    // leads to the diplomacy hub, and any other result returns to the calling panel.
    if (result == ID_PANEL_CLOSE)
        SetNextPanel(PANEL_DIPLOMACY_HUB, 0);
    else if (result != ID_PANEL_OK)
        ReturnToCallerPanel();
}
