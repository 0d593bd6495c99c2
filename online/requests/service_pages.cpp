#include "online/requests/service_pages.h"

#include <string>

#include "online/client/lobby_settings.h"
#include "platform/spawn.h"

namespace {

// Only web addresses are handed to the opener: a setting cannot make it
// open a local file or run a program.
bool Is_Web_Address(const std::string& page) {
    return page.rfind("https://", 0) == 0 || page.rfind("http://", 0) == 0;
}

i32 Open_Page(const char* setting) {
    const std::string page = Lobby_Setting(setting);
    if (!Is_Web_Address(page)) return 0;
    return Spawn_Program_On_Path("xdg-open", {page}) ? 1 : 0;
}

}  // namespace

i32 OpenServiceHomePage() {
    return Open_Page(LOBBY_HOME_PAGE_VALUE);
}
i32 OpenServiceHeroPage() {
    return Open_Page(LOBBY_ACCOUNT_PAGE_VALUE);
}
