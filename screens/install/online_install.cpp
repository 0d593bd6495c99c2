/*
 * Binds the online service to the front end, the battle's end, the network room and the search
 * screens by storing functions in their hook records. Calls that already fit are stored directly;
 * the others go through small adapters that check pointers, convert byte order or turn raw bytes
 * into the records the service takes. Install_Online does the binding and registers the online
 * screens, while Leave_Online_Service_At_Exit takes the connection down again. The only state kept
 * here is whether the alternate server has been tried.
 */
#include "screens/install/online_install.h"

#include <arpa/inet.h>

#include <cstring>

#include "audio/report/error_report_server.h"
#include "core/shell/game_players.h"
#include "netgame/end/online_calls.h"
#include "netgame/link/link_records.h"
#include "netgame/room/room_front_hooks.h"
#include "online/chat/lobby_chat.h"
#include "online/client/lobby_client.h"
#include "online/guild/guild_screens.h"
#include "online/lobby/lobby_window.h"
#include "online/ranking/ranking_view.h"
#include "online/requests/online_requests.h"
#include "online/requests/service_pages.h"
#include "online/requests/version_check.h"
#include "online/search/lobby_search_hooks.h"
#include "online/search/search_screen.h"
#include "screens/frame/front_frame.h"
#include "screens/popup/message_popup.h"
#include "ui/lists/tree_helpers.h"

namespace {

// The Internet command tries the lobby server, then once the alternate
// server; after that second failure the client is stopped.
i32 alternateTried = 0;

// Makes one attempt per call, so the caller has to call again to reach the alternate server. The
// first failure selects it and returns 0; a second failure goes back to the main server, stops the
// client and also returns 0. Success resets both the flag and the server choice, so the next
// connection starts from the main server.
i32 Connect_Lobby_With_Retry() {
    if (Online_Connect()) {
        alternateTried = 0;
        Lobby_SetAlternateServer(0);
        return 1;
    }
    if (!alternateTried) {
        alternateTried = 1;
        Lobby_SetAlternateServer(1);
        return 0;
    }
    alternateTried = 0;
    Lobby_SetAlternateServer(0);
    StopHVNet();
    return 0;
}

// Converts the address from network to host order: the bytes 127, 0, 0, 1 become 0x7F000001. On
// failure the caller's value is left untouched.
i32 Update_Server_Host_Order(u32* address) {
    u32 network = 0;
    if (!Online_GetUpdateServer(&network, nullptr)) return 0;
    *address = ntohl(network);
    return 1;
}

// The caller's details must hold at least RATING_DETAILS_SIZE bytes, since that many are copied
// without a length check. A null buffer gives 0 and sends nothing.
i32 Report_Game_Result(i32 kind, i32 newRating, i32 firstAmount, i32 secondAmount,
                       const u8* details, const u8* record, const u8* inventory) {
    if (!details || !record || !inventory) return 0;
    u8 ratingDetails[RATING_DETAILS_SIZE];
    std::memcpy(ratingDetails, details, sizeof ratingDetails);
    HeroItemInventory items{};
    Read_Hero_Items(inventory, &items);
    return Online_ReportGameResult(kind, newRating, firstAmount, secondAmount, ratingDetails,
                                   record, items);
}

i32 Send_Drop_Report(const u8* report) {
    if (!report) return 0;
    DropReportRecord record{};
    Read_Drop_Report_Record(report, &record);
    return Online_SendDropReport(record);
}

void Send_Game_Update(const u8* record, i32 size) {
    // Exactly this many bytes are copied below, so a record of another size is dropped silently.
    if (!record || size != GAME_START_RECORD_SIZE) return;
    u8 copy[GAME_START_RECORD_SIZE];
    std::memcpy(copy, record, sizeof copy);
    Lobby_SendGameUpdate(copy);
}

}  // namespace

void Install_Online() {
    FrontFrameHooks& front = Front_Frame_Hooks;
    Version_Check_Hooks.setReportServer = SetErrorReportServer;
    front.checkVersion = Online_CheckVersion;
    front.getUpdateServer = Update_Server_Host_Order;
    front.startLobbyClient = [] { StartHVNet(); };
    front.connectLobby = Connect_Lobby_With_Retry;
    front.startLobbyThreads = [] { Lobby_StartThreads(); };
    front.openHomePage = OpenServiceHomePage;
    front.openHeroPage = OpenServiceHeroPage;

    OnlineHooks& end = Online_Hooks;
    end.reportGameResult = Report_Game_Result;
    end.sendDropReport = Send_Drop_Report;
    end.sendLeaveGame = [] { Lobby_SendLeaveGame(); };
    end.startThreads = [] { Lobby_StartThreads(); };
    end.stopThreads = [] { Lobby_StopThreads(); };
    end.checkConnection = Online_CheckConnection;

    RoomFrontHooks& room = Room_Front_Hooks;
    room.sendLeaveGame = [] { Lobby_SendLeaveGame(); };
    room.sendGameUpdate = Send_Game_Update;
    room.stopThreads = [] { Lobby_StopThreads(); };

    Game_Info_Hooks.getLocalPlayerRating = [] { return Online_Records.rating; };
    Install_Lobby_Chat();

    Install_Lobby_Window();
    LobbySearchHooks& search = Lobby_Search_Hooks;
    search.initMenuResources = Init_Menu_Resources;
    search.freePanelImage = Free_Panel_Image;
    search.fillMessagePopup = [](const char* text) {
        Copy_Limited_String(Popup_Message, text, POPUP_TEXT_SIZE);
        Copy_Limited_String(Popup_Button_Help, "OK", POPUP_TEXT_SIZE);
        Popup_Cancel_Help[0] = 0;
    };
    // Hands out the shared buffer itself, so the text read through it changes with the next popup
    // fill.
    search.popupButtonText = [] { return static_cast<const char*>(Popup_Button_Help); };
    search.popupSecondText = [] { return static_cast<const char*>(Popup_Cancel_Help); };
    Install_Search_Screen();
    Install_Guild_Screens();
    Install_Ranking_View();
}

// The threads stop before the logout, and the logout comes before the disconnect because it still
// needs the connection. Without running threads there is no logout, but the disconnect and the
// client stop are still carried out.
void Leave_Online_Service_At_Exit() {
    if (Lobby_ThreadsRunning()) {
        Lobby_StopThreads();
        Online_Logout();
    }
    Lobby_Disconnect();
    StopHVNet();
}
