/*
 * Reads and loads the x87 control word; on other processors reading gives a constant and writing
 * does nothing.
 */
#include "platform/fpu.h"

u16 Fpu_Get_Control_Word() {
#if defined(__i386__) || defined(__x86_64__)
    u16 word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
#else
    return 0x037F;
#endif
}

void Fpu_Set_Control_Word(u16 word) {
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fldcw %0" : : "m"(word));
#else
    (void)word;
#endif
}
