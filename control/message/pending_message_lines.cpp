/*
 * Each posting call here ignores its arguments and returns 0.
 */
#include "control/message/message_lines.h"

i32 ShowMessageText(const char*, u8) {
    return 0;
}
i32 ShowMessageById(i32, const char*) {
    return 0;
}
i32 ShowMessageToPlayer(i32, i32) {
    return 0;
}
