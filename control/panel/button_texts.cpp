#include <cstring>

#include "control/panel/panel_tables.h"
#include "control/text/text_tables.h"
#include "core/defs/data_file.h"
#include "core/defs/data_hooks.h"
#include "engine/base/game_services.h"

namespace {

// The database's texts, kept here: the database's own button table is freed
// with the definitions while the rows still point at the texts.
ButtonDef Database_Button_Texts[BUTTON_COUNT];

u16 Button_Text_Length(const char* text) {
    return text && text[0] ? static_cast<u16>(std::strlen(text) + 1) : 0;
}

void Set_Button_Text_Lengths(PanelButtonDef* row) {
    row->labelLength = Button_Text_Length(row->label);
    row->helpLength = Button_Text_Length(row->help);
}

[[noreturn]] void Refuse_Button_Row(i32 limit, i32 value) {
    Report_System_Error(87010312, "AddButtonList ERROR [%d,%d]\n", limit, value);
}

}  // namespace

void InitButtonTextLengths() {
    for (PanelButtonDef& row : ButtonList) Set_Button_Text_Lengths(&row);
    for (PanelButtonDef& row : UnitTypeButtons) Set_Button_Text_Lengths(&row);
    for (PanelButtonDef& row : PortraitButtons) Set_Button_Text_Lengths(&row);
}

i32 AddButtonList(const ButtonDef* entry) {
    // A row naming no button or no picture of the tables is as broken as one
    // past the end: it would point the panel outside its tables.
    if (entry->id < 0 || entry->id >= BUTTON_COUNT) Refuse_Button_Row(BUTTON_COUNT, entry->id);
    if (entry->value < 0 || entry->value >= IMAGE_COUNT)
        Refuse_Button_Row(IMAGE_COUNT, entry->value);
    ButtonDef& kept = Database_Button_Texts[entry->id];
    kept = *entry;
    Cut_Text_Field(kept.name, BUTTON_TEXT_SIZE);
    Cut_Text_Field(kept.help, BUTTON_TEXT_SIZE);
    PanelButtonDef& row = ButtonList[entry->id];
    row.image = entry->value;
    row.label = kept.name;
    row.help = kept.help;
    Set_Button_Text_Lengths(&row);
    return 1;
}

i32 AddButtonList(const u8* row, i32 size) {
    ButtonDef entry;
    entry.SetRes(row, size);
    return AddButtonList(&entry);
}

i32 Panel_AddButtonListHook(i32, const u8* row, i32 size, ButtonDef* entry) {
    entry->SetRes(row, size);
    return AddButtonList(entry);
}

void Install_Panel_Table_Hooks() {
    InitButtonTextLengths();
    Data_Load_Hooks.addButtonList = Panel_AddButtonListHook;
}
