/*
 * Splits the panel message at its line feeds and adds each part, wrapped, to the panel's text
 * list. It also holds the message pointer and the trade amounts that other panels share.
 */
#include <cstring>

#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"

namespace {

// The characters of one part; a longer part is cut.
constexpr std::size_t PANEL_TEXT_PART_MAX = 256;
// Room for a part and the line feeds its wrapping adds.
constexpr i32 PANEL_TEXT_WRAP_BUFFER = 2 * PANEL_TEXT_PART_MAX;

void Add_Panel_Text_Part(Control* list, const char* part, std::size_t length) {
    char cut[PANEL_TEXT_PART_MAX + 1];
    // A part of 300 characters keeps its first 256; the extra byte of the buffer is for the
    // terminator.
    const std::size_t n = length < PANEL_TEXT_PART_MAX ? length : PANEL_TEXT_PART_MAX;
    std::memcpy(cut, part, n);
    cut[n] = 0;
    List_AddWrappedText(list, cut, MenuFont, Panel_Text_Block(), nullptr, nullptr,
                        PANEL_LIST_MARGIN, PANEL_TEXT_WRAP_BUFFER);
}

}  // namespace

const char* Panel_Message_Text = nullptr;
i32 Trade_Amounts[2] = {};

i32 Briefing_FillText(const ControlDesc*, Control* board) {
    Control* root = Panel_Root_Of(board);
    Control* list = root ? root->FindChildById(ID_PANEL_LIST) : nullptr;
    // A missing list or message is not a failure: the panel still opens, with nothing added.
    if (!list || !Panel_Message_Text) return 1;
    const char* p = Panel_Message_Text;
    // "a\n\nb" gives three parts, the middle one empty. A line feed at the very end adds no
    // further part.
    while (*p) {
        const char* eol = std::strchr(p, '\n');
        if (!eol) {
            Add_Panel_Text_Part(list, p, std::strlen(p));
            break;
        }
        Add_Panel_Text_Part(list, p, static_cast<std::size_t>(eol - p));
        p = eol + 1;
    }
    return 1;
}

i32 Reset_Game_Menu_State() {
    Trade_Amounts[0] = Trade_Amounts[1] = 0;
    return 1;
}
