// The lobby lists on a board laid out as the lobby window's list area: the
// user list with its scroll bar, the information pane, the tab heading,
// the tab list, the form area, the chat pane with its title and the
// buttons the lists act on; a font of known size; the client connected to
// the test lobby at this process's own addresses in 127.133.x.y.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "engine/text/string_cache.h"
#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "tests/engine/font_test_support.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/scroll/scroll_bar.h"

namespace liststest {

// This process's loopback addresses in 127.133.B.y: the lobby's and the
// client's.
inline std::string List_Test_Address(int offset) {
    // Offsets count from 0 and addresses from 1, so offset 0, the lobby, gives 1 and offset 1, the
    // client, gives 2.
    return Loopback_Address(133, 1 + offset);
}

// Only the pointer to the children is kept, so their array must stay alive and unmoved until
// CreateControl has run.
inline ControlDesc Box(u16 id, i32 x, i32 y, i32 w, i32 h, const ControlDesc* kids = nullptr,
                       i32 count = 0) {
    ControlDesc d = Plain_Desc(id, CT_CONTAINER, PT_COLOR, x, y, w, h);
    d.colours = Lobby_Colours(LOBBY_COLOURS_NORMAL);
    d.children = kids;
    d.childCount = count;
    return d;
}

// Height and row are fixed for every button; only the place along x differs.
inline ControlDesc Button(u16 id, u8 type, i32 x, ControlCallback callback) {
    ControlDesc d = Plain_Desc(id, type, PT_COLOR, x, 2, 60, 17);
    d.colours = Lobby_Colours(LOBBY_COLOURS_NORMAL);
    d.callback = callback;
    return d;
}

// Owns the board, the font and the descriptions the board is built from, and resets the shared
// lobby and panel state before and after each test. Derived fixtures call its SetUp first and then
// log in.
class ListsTest : public OnlineLobbyFixture {
  protected:
    // The addresses are set in the constructor so that they are there when the base SetUp runs.
    ListsTest() {
        lobbyAddress = List_Test_Address(0);
        clientAddress = List_Test_Address(1);
    }
    void SetUp() override {
        OnlineLobbyFixture::SetUp();
        // The heap must exist before the font, whose handle is freed again before End_Mem. 32 <<
        // 20 is 33,554,432.
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        Screen_Width = 800;
        Screen_Height = 600;
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, false).save(fontDir.file("L.SYF")));
        ASSERT_EQ(Font_Load_SYF("L.SYF", &font), 1);
        // Both menu fonts share one handle, which is why TearDown clears both and frees it once.
        MenuFont = SmallMenuFont = font;
        PanelManager = PanelManagerState{};
        LobbyUiState_Reset();
        LobbyLists_Reset();
        Lobby_List_Hooks = LobbyListHooks{};
        // Comes last because the board needs the font and the state reset above.
        Build_Board();
    }
    void TearDown() override {
        // The controls go first, while the font and the heap they use are still there; the base
        // fixture goes last. This runs even after a failed ASSERT in SetUp.
        board.reset();
        // These may still point into the board just deleted.
        _mainPanel = _subPanel = nullptr;
        Lobby_List_Hooks = LobbyListHooks{};
        LobbyLists_Reset();
        LobbyUiState_Reset();
        MenuFont = SmallMenuFont = 0;
        Font_Free(&font);
        String_Cache_Free();
        End_Mem();
        Screen_Width = Screen_Height = 0;
        OnlineLobbyFixture::TearDown();
    }

    // Builds the descriptions from the innermost outwards, because each parent takes a pointer to
    // children that must already be filled in.
    void Build_Board() {
        ControlDesc thumb = Plain_Desc(1, CT_CONTROL, PT_COLOR, 0, 0, 11, 5);
        thumb.colours = Lobby_Colours(LOBBY_COLOURS_NORMAL);
        thumbs[0] = thumbs[1] = thumb;
        ControlDesc title = Plain_Desc(LOBBY_CTRL_CHAT_TITLE, CT_CONTROL, PT_TEXT, 37, 17, 300, 18);
        // Points at the fixture's handle, so the font has to be loaded before this board is
        // created.
        title.loaded = &font;
        title.colours = Lobby_Colours(LOBBY_COLOURS_NORMAL);
        title.label = " ";
        chatKids[0] = title;
        ControlDesc userBar = Box(1232, 30, 64, 11, 96, &thumbs[0], 1);
        userBar.callback = ScrollBar_OnEvent;
        // A scroll bar's value names the list it moves; Bind_Scroll_Bars joins the two once the
        // controls exist.
        userBar.value = LOBBY_CTRL_USER_LIST;
        ControlDesc tabBar = Box(1234, 503, 64, 11, 96, &thumbs[1], 1);
        tabBar.callback = ScrollBar_OnEvent;
        tabBar.value = LOBBY_CTRL_TAB_LIST;
        ControlDesc userList = Box(LOBBY_CTRL_USER_LIST, 44, 59, 257, 106);
        ControlDesc tabList = Box(LOBBY_CTRL_TAB_LIST, 523, 59, 133, 106);
        mainKids = {userList,
                    userBar,
                    Box(LOBBY_CTRL_INFO_PANE, 327, 59, 176, 106),
                    Box(LOBBY_CTRL_TAB_HEADING, 502, 39, 153, 17),
                    tabList,
                    tabBar,
                    Box(LOBBY_CTRL_FORM_AREA, 655, 59, 135, 140),
                    Box(LOBBY_CTRL_CHAT_PANE, 0, 180, 800, 296, chatKids, 1),
                    Box(LOBBY_CTRL_SECOND_PANE, 0, 180, 800, 296),
                    Button(LOBBY_BTN_SWITCH_PANE, CT_PUSH_BUTTON, 30, On_Lobby_Button),
                    Button(LOBBY_BTN_WHISPER, CT_CHECK_BUTTON, 100, On_Lobby_Button),
                    Button(LOBBY_BTN_SHOW, CT_PUSH_BUTTON, 170, On_Show_Button),
                    Button(LOBBY_BTN_GUILD_LEAVE, CT_PUSH_BUTTON, 351, On_Lobby_Button),
                    Button(LOBBY_BTN_GUILD_INFO, CT_PUSH_BUTTON, 391, On_Lobby_Button),
                    Button(LOBBY_BTN_GUILD_EXPEL, CT_PUSH_BUTTON, 431, On_Lobby_Button)};
        // Taken only when mainKids is complete, as adding to the vector later could move its
        // storage. Children are placed relative to this box: the chat pane's 180 + 296 gives 476,
        // the box's own height.
        rootKids[0] = Box(LOBBY_CTRL_MAIN, 0, 124, 800, 476, mainKids.data(),
                          static_cast<i32>(mainKids.size()));
        ControlDesc root = Box(0, 0, 0, 800, 600, rootKids, 1);
        board.reset(root.CreateControl(0));
        ASSERT_NE(board, nullptr);
        Bind_Scroll_Bars(board.get());
    }

    Control* Find(u16 id) { return FindCtrl(board.get(), id); }
    Control* List(u16 id) { return FindCtrl(Find(LOBBY_CTRL_MAIN), id); }
    // Takes only the list's direct children that are radio buttons, so pictures and other controls
    // do not count as rows.
    static std::vector<Control*> Rows(Control* list) {
        std::vector<Control*> rows;
        for (Control* c = list->FirstChild(); c; c = c->next)
            if (c->type == CT_RADIO_BUTTON) rows.push_back(c);
        return rows;
    }
    static std::vector<std::string> Row_Texts(Control* list) {
        std::vector<std::string> texts;
        for (Control* r : Rows(list)) texts.emplace_back(Lobby_Control_Text(r));
        return texts;
    }
    // Gives the first row whose whole text matches, or null; callers that use the result at once
    // rely on the row being there.
    static Control* Row_Named(Control* list, const std::string& name) {
        for (Control* r : Rows(list))
            if (name == Lobby_Control_Text(r)) return r;
        return nullptr;
    }
    static Control* Picture_Of(Control* list, Control* row, i32 kind) {
        for (Control* p : Lobby_Row_Pictures(list, row))
            if (p->value == kind) return p;
        return nullptr;
    }
    // The row must exist and have a text picture, as neither is checked. Every colour of the set
    // has to agree, not just the one on show.
    static bool Row_Colours_Are(const Control* row, i32 set) {
        const auto* text = static_cast<const TextPicture*>(row->picture);
        return std::memcmp(text->colours, Lobby_Colours(set), sizeof(u32) * COLOR_COUNT) == 0;
    }
    bool Closed_With(i32 result) const {
        return board->state == STATE_CLOSED && board->result == result;
    }
    // Clears the result along with the state, so a later Closed_With cannot be met by the previous
    // close.
    void Reopen() {
        board->SetState(STATE_NORMAL, CODE_ENABLED);
        board->result = 0;
    }
    // Waits (real time, the receive thread being real) until the check holds.
    template <typename Check>
    static bool Eventually(Check check) {
        // The leading :: picks the global helper; without it the function would call itself.
        return ::Eventually(check);
    }
    // Calls the callback directly, without mouse or hit testing, so the control must exist and
    // have a callback.
    static void Click(Control* c, i32 code = CODE_ACTIVATED) { c->callback(nullptr, c, code); }

    TempDir fontDir{true};
    MemHandle font = 0;
    ControlDesc thumbs[2];
    ControlDesc chatKids[1];
    std::vector<ControlDesc> mainKids;
    ControlDesc rootKids[1];
    std::unique_ptr<Control> board;
};

}  // namespace liststest
