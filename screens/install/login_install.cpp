#include "screens/install/login_install.h"

#include "online/login/login_hooks.h"
#include "online/login/login_screens.h"
#include "screens/lists/setup_lists.h"
#include "screens/profile/profile_layout.h"

namespace {

// The remembered password is the profile's name entry 2: the profile keeps
// it in the credential store, never in its file.
const char* Recall_Password() {
    const char* text = NameList_Get(NAME_ENTRY_PASSWORD);
    return text && text[0] ? text : nullptr;
}

i32 Remember_Password(const char* password) {
    while (NameList_Count() < NAME_ENTRY_PASSWORD)
        if (!NameList_Add("")) return 0;
    if (NameList_Count() == NAME_ENTRY_PASSWORD) return NameList_Add(password);
    return NameList_Set(NAME_ENTRY_PASSWORD, password);
}

void Forget_Password() {
    if (NameList_Count() > NAME_ENTRY_PASSWORD) NameList_Set(NAME_ENTRY_PASSWORD, "");
}

}  // namespace

void Install_Login() {
    LoginFrontHooks& h = Login_Front_Hooks;
    h.nameSet = NameList_Set;
    h.nameDelete = NameList_Delete;
    h.recallPassword = Recall_Password;
    h.rememberPassword = Remember_Password;
    h.forgetPassword = Forget_Password;
    Install_Login_Screens();
}
