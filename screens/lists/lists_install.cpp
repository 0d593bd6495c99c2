// The profile keeps the phone book, the address book and the names between
// runs; they come into the lists at start-up and go back at exit.
#include "screens/lists/setup_lists.h"
#include "screens/profile/profile_install.h"

namespace {

// The profile's entries replace the lists' own, the rest are appended.
template <typename Entry, typename Setter, typename Adder>
void Take_Entry(i32 i, i32 count, const Entry& entry, Setter set, Adder add) {
    if (i < count)
        set(i, &entry);
    else
        add(&entry);
}

void To_Setup_Lists(const UserProfile& profile) {
    for (i32 i = 0; i < profile.PhoneCount(); ++i) {
        PhoneEntry entry{};
        Copy_Profile_Text(entry.name, profile.Phone(i).name);
        Copy_Profile_Text(entry.number, profile.Phone(i).number);
        Take_Entry(i, PhoneList_Count(), entry, PhoneList_Set, PhoneList_Add);
    }
    // The profile keeps an address before its name; the list the other
    // way round.
    for (i32 i = 0; i < profile.AddressCount(); ++i) {
        AddressEntry entry{};
        Copy_Profile_Text(entry.name, profile.Address(i).name);
        Copy_Profile_Text(entry.address, profile.Address(i).address);
        Take_Entry(i, AddressList_Count(), entry, AddressList_Set, AddressList_Add);
    }
    for (i32 i = 0; i < profile.NameCount(); ++i) {
        if (i < NameList_Count())
            NameList_Set(i, profile.Name(i));
        else
            NameList_Add(profile.Name(i));
    }
}

void From_Setup_Lists(UserProfile& profile) {
    profile.ClearSetupLists();
    for (i32 i = 0; i < PhoneList_Count(); ++i) {
        ProfilePhoneEntry entry{};
        Copy_Profile_Text(entry.name, PhoneList_Get(i)->name);
        Copy_Profile_Text(entry.number, PhoneList_Get(i)->number);
        profile.AppendPhoneEntry(entry);
    }
    for (i32 i = 0; i < AddressList_Count(); ++i) {
        ProfileAddressEntry entry{};
        Copy_Profile_Text(entry.address, AddressList_Get(i)->address);
        Copy_Profile_Text(entry.name, AddressList_Get(i)->name);
        profile.AppendAddressEntry(entry);
    }
    for (i32 i = 0; i < NameList_Count(); ++i) profile.AppendNameEntry(NameList_Get(i));
}

}  // namespace

void Install_SetupLists() {
    Profile_List_Hooks.toSetupLists = To_Setup_Lists;
    Profile_List_Hooks.fromSetupLists = From_Setup_Lists;
}
