// The player names used before; the selected one is an index into them.
#include <cstring>

#include "screens/lists/name_list_reset.h"
#include "screens/lists/setup_lists.h"

namespace {

constexpr i32 INITIAL_NAMES = 4;

char Names[SETUP_LIST_MAX][SETUP_TEXT_BYTES] = {};
// The initial names are empty but count as entries, so NameList_Set works on 0 to 3 at once and
// the first NameList_Add lands at index 4.
i32 Name_Count = INITIAL_NAMES;

void Copy_Name(char* field, const char* name) {
    // Keeps at most 256 characters, leaving the last byte for the terminator; longer names are
    // cut.
    const std::size_t n = strnlen(name, SETUP_TEXT_BYTES - 1);
    std::memcpy(field, name, n);
    field[n] = 0;
}

}  // namespace

void Reset_Name_List() {
    std::memset(Names, 0, sizeof Names);
    Name_Count = INITIAL_NAMES;
}

i32 NameList_Count() {
    return Name_Count;
}

const char* NameList_Get(i32 i) {
    return i >= 0 && i < Name_Count ? Names[i] : nullptr;
}

i32 NameList_Add(const char* name) {
    if (!name || Name_Count >= SETUP_LIST_MAX) return 0;
    Copy_Name(Names[Name_Count++], name);
    return 1;
}

i32 NameList_Delete(i32 i) {
    if (i < 0 || i >= SETUP_LIST_MAX || i >= Name_Count) return 0;
    std::memmove(Names[i], Names[i + 1], sizeof Names[0] * (Name_Count - i - 1));
    --Name_Count;
    // After the shift the last name would still stand in the slot just given up, so it is wiped.
    std::memset(Names[Name_Count], 0, sizeof Names[0]);
    return 1;
}

i32 NameList_Set(i32 i, const char* name) {
    if (!name || i < 0 || i >= Name_Count) return 0;
    Copy_Name(Names[i], name);
    return 1;
}
