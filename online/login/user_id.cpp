#include <cstring>

#include "online/login/login_screens.h"
#include "ui/text/text_measure.h"

namespace {

constexpr std::size_t LOGIN_USER_ID_MIN = 3;
constexpr char LOGIN_USER_ID_REFUSED[] = " \"*/:<>?\\|";

}  // namespace

i32 Is_Valid_User_Id(const char* text) {
    if (text == nullptr || std::strlen(text) < LOGIN_USER_ID_MIN) return 0;
    for (const char* at = text; *at;) {
        const u8 byte = static_cast<u8>(*at);
        if (UI_Is_Lead_Byte(byte)) {
            // A trail byte is not tested; a lead byte without one ends the
            // text, and nothing past its terminator is read.
            at += at[1] ? 2 : 1;
            continue;
        }
        if (std::strchr(LOGIN_USER_ID_REFUSED, *at)) return 0;
        ++at;
    }
    return 1;
}

i32 Login_Result_Text(i32 code) {
    static constexpr i32 TEXTS[] = {28083, 28084, 28085, 28086, 28087, 28250};
    return code >= 1 && code <= 6 ? TEXTS[code - 1] : 0;
}
