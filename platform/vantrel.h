// The outside AI library `vantrel`: one function per playable tribe hands a
// computer team its next build order. The library owns what it returns; the
// caller copies the steps at once. A step is 10 packed little-endian bytes,
// read and written field by field so that neither side depends on the
// other's structure layout.
#pragma once

#include "platform/types.h"

constexpr i32 BUILD_ORDER_STEP_SIZE = 10;
constexpr i32 BUILD_ORDER_MAX_STEPS = 50;

// Step codes; a code above STEP_LAST_RESERVED is a definition id to make.
enum BuildOrderCode : u32 {
    STEP_BLOCK_BEGIN = 1,
    STEP_BLOCK_END = 2,
    STEP_ATTACK_WAVE = 3,
    STEP_WAIT = 4,
    STEP_LAST_RESERVED = 8
};
// On an item: the value is a total in which the team's existing units count.
constexpr u32 STEP_FLAG_TOTAL = 0x10;
// On an attack wave: the team attacks alone.
constexpr u32 STEP_FLAG_ALONE = 0x20;

struct BuildOrderStep {
    u32 code;
    i16 value;
    u32 flags;
};

// The library's result: count steps of BUILD_ORDER_STEP_SIZE bytes.
struct GmAIBuildOrder {
    i32 count;
    const u8* steps;
};

constexpr BuildOrderStep BuildOrderStep_Read(const u8* p) {
    const u32 code = u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
    const i16 value = static_cast<i16>(u16(p[4] | p[5] << 8));
    const u32 flags = u32(p[6]) | u32(p[7]) << 8 | u32(p[8]) << 16 | u32(p[9]) << 24;
    return {code, value, flags};
}

constexpr void BuildOrderStep_Write(u8* p, const BuildOrderStep& step) {
    const u16 value = static_cast<u16>(step.value);
    for (i32 i = 0; i < 4; ++i) {
        p[i] = static_cast<u8>(step.code >> (8 * i));
        p[6 + i] = static_cast<u8>(step.flags >> (8 * i));
    }
    p[4] = static_cast<u8>(value);
    p[5] = static_cast<u8>(value >> 8);
}

// (order id, the team's library state, read and written; a random value;
// 1 in a game of one computer against one human player) -> the build order.
using GmAIBuildOrderFn = const GmAIBuildOrder* (*)(i32 orderId, i32* state, i32 random,
                                                   i32 oneOnOne);

extern "C" {
const GmAIBuildOrder* DLL_Get_ARN_Build_Order(i32 orderId, i32* state, i32 random, i32 oneOnOne);
const GmAIBuildOrder* DLL_Get_TESK_Build_Order(i32 orderId, i32* state, i32 random, i32 oneOnOne);
const GmAIBuildOrder* DLL_Get_MIRA_Build_Order(i32 orderId, i32* state, i32 random, i32 oneOnOne);
}
