/*
 * Passes the order's fields through the stream one at a time, 32 bytes in all, stopping at the
 * first that fails; their order is the saved format.
 */
#include "core/object/cmd_sl.h"

#include "core/object/cmd.h"
#include "core/save/save_load_manager.h"

i32 SL_Cmd(SaveLoadManager* s, Cmd* c) {
    return s->SL1(&c->delivery) && s->SL4(&c->executeTick) && s->SL4(&c->code) &&
           s->SL1(&c->team) && s->SL4(&c->unit) && s->SL4(&c->param1) && s->SL4(&c->param2) &&
           s->SL4(&c->param3) && s->SL2(&c->x) && s->SL2(&c->y) && s->SL2(&c->z);
}
