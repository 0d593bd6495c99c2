// The order codes the queue itself treats apart (code / 1000 is the order's
// category). The stand orders differ only in the argument their handler
// gets: 1, 2 and 0.
#pragma once

#include "platform/types.h"

// The entries are not in numeric order (6023 stands before 6020), so give a new one an explicit
// value. Some codes are declared in other headers, such as ORDER_DROP_WEAPON, 6018, in
// item_orders.h; check those too before choosing a number. The value also fixes the category: 4013
// / 1000 = 4.
enum OrderCode : i32 {
    ORDER_ATTACK = 2000,
    ORDER_ATTACK_WEAPON = 2001,
    ORDER_ATTACK_B = 2008,
    ORDER_MOVE = 3000,
    ORDER_TELEPORT = 3001,
    ORDER_STAND = 3002,
    ORDER_PATROL = 3003,
    ORDER_MOVE_B = 3004,
    ORDER_UNLOAD_ALL_AT = 3006,
    ORDER_FIRE_AT = 3007,
    ORDER_DISMOUNT_AT = 3009,
    ORDER_SETTLE = 3010,
    ORDER_GATHER_A = 4001,
    ORDER_GATHER_B = 4002,
    ORDER_GATHER_D = 4004,
    ORDER_HOLD = 4005,
    ORDER_BOARD = 4006,
    ORDER_LOAD = 4007,
    ORDER_MOUNT = 4011,
    ORDER_PICK_UP = 4012,
    ORDER_FOLLOW = 4013,
    ORDER_PICK_UP_WEAPON = 4014,
    ORDER_CAPTURE = 4015,
    ORDER_VISIT_SHOP = 4016,
    ORDER_CHANGE = 5000,
    ORDER_FIRE_HERE = 5013,
    ORDER_SWITCH_WEAPON = 5005,
    ORDER_CHANGE_MODE = 5006,
    ORDER_CLOAK = 5010,
    ORDER_SPECIAL_2122 = 5012,  // weapon 2122's own order
    ORDER_BUY_ITEM = 5019,
    ORDER_SELL_ITEM = 5020,
    ORDER_UNLOAD_KIND = 5021,
    ORDER_WAIT = 5022,
    ORDER_GUARD = 6000,
    ORDER_UNCLOAK = 6007,
    ORDER_SUMMON = 6008,
    ORDER_CHARGE = 6009,
    ORDER_END_CHARGE = 6010,
    ORDER_INTERRUPT = 6011,
    ORDER_STOP = 6012,
    ORDER_SWAP_WEAPON = 6019,
    ORDER_TAKE_OFF = 6023,
    ORDER_PARTS_A = 6020,
    ORDER_PARTS_B = 6021,
    ORDER_RETURN_TO_MOTHERSHIP = 6022,
    ORDER_LAND = 6024,
    ORDER_ATTACK_C = 7000,
    ORDER_ATTACK_D = 8000,
    ORDER_BUILD_AT = 8001,
    ORDER_BUILD = 9000,
    ORDER_MOVE_THEN_CHANGE = 9001,
    ORDER_WHERE_ATTACK = 12000
};

// The orders the queue runs the moment they arrive.
inline bool Is_Immediate_Order(i32 code) {
    // The category does not decide this: 6019 is immediate, while 6000 and 6012 in the same
    // thousand are not. A code left out of the list, or unknown, counts as not immediate.
    switch (code) {
        case ORDER_SWITCH_WEAPON:
        case ORDER_CHANGE_MODE:
        case ORDER_CLOAK:
        case ORDER_UNCLOAK:
        case ORDER_SUMMON:
        case ORDER_CHARGE:
        case ORDER_END_CHARGE:
        case ORDER_SWAP_WEAPON:
        case ORDER_PARTS_A:
        case ORDER_PARTS_B:
            return true;
        default:
            return false;
    }
}

// Narrower than the names suggest: ORDER_ATTACK_WEAPON, ORDER_ATTACK_C and ORDER_ATTACK_D give
// false, while 12000 gives true. Testing for category 2 would give different answers.
inline bool Is_Attack_Order(i32 code) {
    return code == ORDER_ATTACK || code == ORDER_ATTACK_B || code == ORDER_WHERE_ATTACK;
}
