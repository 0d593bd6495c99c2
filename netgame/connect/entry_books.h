// The phone book and the address book as the join screens and their entry
// dialogs reach them through the front end, with the working entry each
// list screen hands to its dialogs.
#pragma once

#include "netgame/connect/setup_buffers.h"
#include "platform/types.h"

enum EntryBook : i32 { PHONE_BOOK = 0, ADDRESS_BOOK = 1 };

// Without a front end the books are empty and refuse every change.
i32 EntryBook_Count(EntryBook book);
// Entry i into *entry; 0 outside the book.
i32 EntryBook_Get(EntryBook book, i32 i, SetupListEntry* entry);
i32 EntryBook_Add(EntryBook book, const SetupListEntry* entry);
i32 EntryBook_Set(EntryBook book, i32 i, const SetupListEntry* entry);
// Deletes entry i, closing the gap.
i32 EntryBook_Delete(EntryBook book, i32 i);
// The book's working entry in the set-up state.
SetupListEntry& EntryBook_Working(EntryBook book);
