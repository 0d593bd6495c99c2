/*
 * Defines the shared settings object and a stream call that returns 0.
 */
#include "platform/dplay/dplay.h"

DPlaySettings DPlay_Settings;
i32 Session_Attach_Stream(int) {
    return 0;
}
