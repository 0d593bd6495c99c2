/*
 * Connects the connection and login screens to the front end's lists, setup block and popups
 * through two tables of hooks. The phone and address books have their own entry types, so small
 * adapters convert them to and from the screens' SetupListEntry. The name list serves both tables:
 * its first entry is the player's name and a later one holds the remembered password, so the
 * positions in it matter.
 */
#include "screens/install/connect_front_hooks.h"

#include <cstring>

#include "control/text/text_tables.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/setup_buffers.h"
#include "online/login/login_hooks.h"
#include "online/login/login_screens.h"
#include "screens/frame/front_frame.h"
#include "screens/install/login_install.h"
#include "screens/lists/setup_lists.h"
#include "screens/options/option_records.h"
#include "screens/popup/message_popup.h"
#include "screens/profile/profile_layout.h"
#include "screens/title/title_screen.h"
#include "ui/lists/tree_helpers.h"

namespace {

// The panel takes the place of the side frame's image, where the reset
// left the frame.
const ControlDesc* Place_Panel(const ControlDesc* panel) {
    Reset_Panel_Layout();
    // Read only after the reset, so that the new panel does not inherit the place of the one shown
    // before.
    const ControlDesc* side = Side_Frame_Desc();
    Set_Side_Frame(side->x, side->y, side->width, side->height, panel, 1);
    return Front_Frame_Root();
}

// Stored name 0 is the player's; a list without names gets it as its first.
void Store_Player_Name(const char* name) {
    if (NameList_Count() > 0)
        NameList_Set(0, name);
    else
        NameList_Add(name);
    Set_Selected_Name(0);
}

// The books' entries and the screens' working entry share their two
// 257-byte fields.
template <class Entry>
void To_Working(const Entry& from, const char* value, SetupListEntry* to) {
    // Copies whole fields, including bytes after the terminating zero. The sizes come from the
    // working entry, so the source fields must be at least as long.
    std::memcpy(to->name, from.name, sizeof to->name);
    std::memcpy(to->value, value, sizeof to->value);
}

// Returns 0 for an index without an entry and leaves the caller's entry untouched.
i32 Phone_Get(i32 i, SetupListEntry* entry) {
    const PhoneEntry* e = PhoneList_Get(i);
    if (e == nullptr) return 0;
    To_Working(*e, e->number, entry);
    return 1;
}

PhoneEntry To_Phone(const SetupListEntry* entry) {
    PhoneEntry e;
    std::memcpy(e.name, entry->name, sizeof e.name);
    std::memcpy(e.number, entry->value, sizeof e.number);
    return e;
}

i32 Address_Get(i32 i, SetupListEntry* entry) {
    const AddressEntry* e = AddressList_Get(i);
    if (e == nullptr) return 0;
    To_Working(*e, e->address, entry);
    return 1;
}

AddressEntry To_Address(const SetupListEntry* entry) {
    AddressEntry e;
    std::memcpy(e.name, entry->name, sizeof e.name);
    std::memcpy(e.address, entry->value, sizeof e.address);
    return e;
}

// One object for both hooks, so that waitStop ends the same wait that waitStart began.
WaitScreen Connect_Wait;

void Fill_Message_Popup(i32 messageId, const char* button) {
    Copy_Limited_String(Popup_Message, GetErrorMsg(messageId), POPUP_TEXT_SIZE);
    Copy_Limited_String(Popup_Button_Help, button, POPUP_TEXT_SIZE);
    // Emptied so that a cancel text from an earlier popup does not show up again.
    Popup_Cancel_Help[0] = 0;
}

}  // namespace

void Install_Connect_Front_Hooks() {
    ConnectFrontHooks& h = Connect_Front_Hooks;
    h.placePanel = Place_Panel;
    h.mainMenuCommand = MainMenu_Command;
    // Reads the setup block when called, not when installed, so later changes to the folder are
    // seen; the connection kind works the same way.
    h.mapFolder = [] { return Net_Setup.mapFolder; };
    h.mapListScan = MapList_Scan;
    h.mapListCount = MapList_Count;
    h.mapListGet = MapList_Get;
    h.mapListFree = MapList_Free;
    h.storePlayerName = Store_Player_Name;
    h.connectionKind = [] { return Net_Setup.connectionKind; };
    h.setConnectionKind = [](i32 kind) { Net_Setup.connectionKind = kind; };
    h.setHosting = [](i32 hosting) { Net_Setup.hosting = hosting; };
    h.nameCount = NameList_Count;
    h.nameGet = NameList_Get;
    h.nameAdd = NameList_Add;
    h.phoneCount = PhoneList_Count;
    h.phoneGet = Phone_Get;
    h.phoneAdd = [](const SetupListEntry* entry) {
        // The converted entry is a local that lives only for the call, here and in the other add
        // and set hooks.
        const PhoneEntry e = To_Phone(entry);
        return PhoneList_Add(&e);
    };
    h.phoneSet = [](i32 i, const SetupListEntry* entry) {
        const PhoneEntry e = To_Phone(entry);
        return PhoneList_Set(i, &e);
    };
    h.phoneDelete = PhoneList_Delete;
    h.addressCount = AddressList_Count;
    h.addressGet = Address_Get;
    h.addressAdd = [](const SetupListEntry* entry) {
        const AddressEntry e = To_Address(entry);
        return AddressList_Add(&e);
    };
    h.addressSet = [](i32 i, const SetupListEntry* entry) {
        const AddressEntry e = To_Address(entry);
        return AddressList_Set(i, &e);
    };
    h.addressDelete = AddressList_Delete;
    h.waitStart = [](i32 captionId) { Connect_Wait.Start(GetErrorMsg(captionId)); };
    h.waitStop = [] { Connect_Wait.Stop(); };
    h.fillMessagePopup = Fill_Message_Popup;
}

// The login screens' hooks: the stored names and the remembered password.
namespace {

// The remembered password is the profile's name entry 2: the profile keeps
// it in the credential store, never in its file.
const char* Recall_Password() {
    const char* text = NameList_Get(NAME_ENTRY_PASSWORD);
    return text && text[0] ? text : nullptr;
}

// Fills the list with blank names up to the password's place. With one name stored, a blank goes
// in at 1 and the password is added at 2; with three or more, entry 2 is replaced. A failed add
// returns 0 at once, since the count would no longer grow and the loop would not end.
i32 Remember_Password(const char* password) {
    while (NameList_Count() < NAME_ENTRY_PASSWORD)
        if (!NameList_Add("")) return 0;
    if (NameList_Count() == NAME_ENTRY_PASSWORD) return NameList_Add(password);
    return NameList_Set(NAME_ENTRY_PASSWORD, password);
}

// Blanks the entry instead of deleting it, so the entries after it keep their positions. A list
// too short to hold a password is left as it is.
void Forget_Password() {
    if (NameList_Count() > NAME_ENTRY_PASSWORD) NameList_Set(NAME_ENTRY_PASSWORD, "");
}

}  // namespace

// The hooks are filled before the login screens are installed, so they are in place for any use
// from there on.
void Install_Login() {
    LoginFrontHooks& h = Login_Front_Hooks;
    h.nameSet = NameList_Set;
    h.nameDelete = NameList_Delete;
    h.recallPassword = Recall_Password;
    h.rememberPassword = Remember_Password;
    h.forgetPassword = Forget_Password;
    Install_Login_Screens();
}
