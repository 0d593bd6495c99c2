/*
 * Sorts the room's control ids by plain arithmetic: which options are boxes, and which row and
 * group a row control belongs to.
 */
#include "netgame/room/room_controls.h"

bool Room_Option_Is_Box(u16 id) {
    if (id < ID_FIRST_OPTION || id > ID_LAST_OPTION) return false;
    switch (id - ID_FIRST_OPTION) {
        case 1:
        case 2:
        case 3:
        case 6:
            return false;
        default:
            return true;
    }
}

bool Room_Row_Control(u16 id, i32* row, i32* group) {
    // With the groups starting at 1300, id 1323 gives row 3 and group 1320; an id outside the
    // range leaves both outputs untouched.
    if (id < ID_ROW_COLOUR || id > ID_ROW_LAST) return false;
    *row = (id - ID_ROW_COLOUR) % 10;
    *group = id - *row;
    return true;
}
