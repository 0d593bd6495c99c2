// The modem phone book and the TCP/IP address book of the join screens.
#include <cstring>

#include "screens/lists/name_list_reset.h"
#include "screens/lists/setup_lists.h"

namespace {

// A fixed array whose entries 0 to count - 1 are in use. Delete moves entries as raw bytes, so
// Entry must stay trivially copyable. A pointer from Get refers to a slot, which may hold another
// entry after a Delete.
template <typename Entry>
struct Book {
    Entry entries[SETUP_LIST_MAX];
    i32 count;

    const Entry* Get(i32 i) const { return i >= 0 && i < count ? &entries[i] : nullptr; }
    i32 Add(const Entry* entry) {
        if (!entry || count < 0 || count >= SETUP_LIST_MAX) return 0;
        entries[count++] = *entry;
        return 1;
    }
    i32 Delete(i32 i) {
        if (i < 0 || i >= count) return 0;
        // Closes the gap and keeps the order: with count 5 and i 1, three entries move from slots
        // 2-4 to 1-3 and count becomes 4. For the last entry the size is 0 and nothing moves.
        std::memmove(&entries[i], &entries[i + 1], sizeof(Entry) * (count - i - 1));
        --count;
        return 1;
    }
    i32 Set(i32 i, const Entry* entry) {
        if (!entry || i < 0 || i >= count) return 0;
        entries[i] = *entry;
        return 1;
    }
};

// The address book's three entries at program start; any host may stand
// there, the loopback lets a second copy on this machine be joined.
constexpr const char* DEFAULT_HOST = "127.0.0.1";
constexpr const char* DEFAULT_ADDRESS_NAMES[] = {"IP-1", "IP-2", "IP-3"};

Book<AddressEntry> Default_Addresses() {
    Book<AddressEntry> book{};
    for (const char* name : DEFAULT_ADDRESS_NAMES) {
        AddressEntry entry{};
        std::strcpy(entry.name, name);
        std::strcpy(entry.address, DEFAULT_HOST);
        book.Add(&entry);
    }
    return book;
}

Book<PhoneEntry> Phones{};
// Filled by a function at run time before main, so another file's static initializer could still
// find it empty.
Book<AddressEntry> Addresses = Default_Addresses();

}  // namespace

// Leaves no phone entries, the three default addresses and the initial empty names.
void SetupLists_Reset() {
    Phones = {};
    Addresses = Default_Addresses();
    Reset_Name_List();
}

i32 PhoneList_Count() {
    return Phones.count;
}
const PhoneEntry* PhoneList_Get(i32 i) {
    return Phones.Get(i);
}
i32 PhoneList_Add(const PhoneEntry* entry) {
    return Phones.Add(entry);
}
i32 PhoneList_Delete(i32 i) {
    return Phones.Delete(i);
}
i32 PhoneList_Set(i32 i, const PhoneEntry* entry) {
    return Phones.Set(i, entry);
}

i32 AddressList_Count() {
    return Addresses.count;
}
const AddressEntry* AddressList_Get(i32 i) {
    return Addresses.Get(i);
}
i32 AddressList_Add(const AddressEntry* entry) {
    return Addresses.Add(entry);
}
i32 AddressList_Delete(i32 i) {
    return Addresses.Delete(i);
}
i32 AddressList_Set(i32 i, const AddressEntry* entry) {
    return Addresses.Set(i, entry);
}
