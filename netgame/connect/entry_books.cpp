/*
 * Routes the operations on the phone book and the address book to the front end's hooks. The five
 * access functions each pick the hook for the book, call it if it is set and answer 0 if not, so a
 * caller needs no check of its own. The working entries need no hook, as they live in
 * Setup_Buffers.
 */
#include "netgame/connect/entry_books.h"

#include "netgame/connect/connect_hooks.h"

i32 EntryBook_Count(EntryBook book) {
    const ConnectFrontHooks& h = Connect_Front_Hooks;
    auto count = book == PHONE_BOOK ? h.phoneCount : h.addressCount;
    return count ? count() : 0;
}

i32 EntryBook_Get(EntryBook book, i32 i, SetupListEntry* entry) {
    const ConnectFrontHooks& h = Connect_Front_Hooks;
    auto get = book == PHONE_BOOK ? h.phoneGet : h.addressGet;
    return get ? get(i, entry) : 0;
}

i32 EntryBook_Add(EntryBook book, const SetupListEntry* entry) {
    const ConnectFrontHooks& h = Connect_Front_Hooks;
    auto add = book == PHONE_BOOK ? h.phoneAdd : h.addressAdd;
    return add ? add(entry) : 0;
}

i32 EntryBook_Set(EntryBook book, i32 i, const SetupListEntry* entry) {
    const ConnectFrontHooks& h = Connect_Front_Hooks;
    auto set = book == PHONE_BOOK ? h.phoneSet : h.addressSet;
    return set ? set(i, entry) : 0;
}

i32 EntryBook_Delete(EntryBook book, i32 i) {
    const ConnectFrontHooks& h = Connect_Front_Hooks;
    auto erase = book == PHONE_BOOK ? h.phoneDelete : h.addressDelete;
    return erase ? erase(i) : 0;
}

// Returns a reference into the shared state, so writing through it changes the entry the other
// screens see.
SetupListEntry& EntryBook_Working(EntryBook book) {
    return book == PHONE_BOOK ? Setup_Buffers.workingPhone : Setup_Buffers.workingAddress;
}
