#include "platform/vantrel.h"
#include "vantrel/vantrel_orders.h"

// Every order id, the campaign missions' among them, plays the skirmish
// sequence: no mission has an order of its own yet.
extern "C" {

const GmAIBuildOrder* DLL_Get_ARN_Build_Order(i32 orderId, i32* state, i32 random, i32 oneOnOne) {
    return Vantrel_Next_Order(VANTREL_ARN, state, random, oneOnOne);
}

const GmAIBuildOrder* DLL_Get_TESK_Build_Order(i32 orderId, i32* state, i32 random, i32 oneOnOne) {
    return Vantrel_Next_Order(VANTREL_TESK, state, random, oneOnOne);
}

const GmAIBuildOrder* DLL_Get_MIRA_Build_Order(i32 orderId, i32* state, i32 random, i32 oneOnOne) {
    return Vantrel_Next_Order(VANTREL_MIRA, state, random, oneOnOne);
}
}
