// In the sanitizer build an access outside what the heap or an arena handed
// out ends in an AddressSanitizer report, as it would in malloc'd memory.
#include "engine/memory/heap_poison.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/memory/arena.h"
#include "engine/memory/heap.h"
#include "tests/support/child_process.h"

namespace {

// Runs small access patterns against a fresh heap, each in its own child process, because an
// AddressSanitizer report normally ends the process. Read and Write go through volatile pointers
// so that the compiler keeps accesses whose results nobody uses. The parent looks for the report
// in the child's error output and compares it with what the table expects.
u8 Read(const void* p, int at) {
    return static_cast<const volatile u8*>(p)[at];
}
void Write(void* p, int at) {
    static_cast<volatile u8*>(p)[at] = 0x5A;
}

struct Access {
    const char* what;
    // False marks legal accesses, which must let the child finish with status 0.
    bool reported;
    void (*run)();
};

const Access kAccesses[] = {
    {"one byte past a 5-byte block", true,
     [] {
         u8* p = static_cast<u8*>(New_Mem(5));
         for (int i = 0; i < 5; ++i) Write(p, i);
         // The 16-byte block has room for 14 bytes, so the limit has to follow the requested 5,
         // not the block size.
         Write(p, 5);
     }},
    {"a freed block", true,
     [] {
         void* p = New_Mem(32);
         Free_Mem(p);
         Read(p, 0);
     }},
    {"the handle word in front of a block", true, [] { Write(New_Mem(8), -1); }},
    {"the end of a block taken whole", true,
     [] {
         // 14 bytes fill a 16-byte block; the next block's header follows.
         u8* p = static_cast<u8*>(New_Mem(14));
         New_Mem(14);
         Read(p, 13);
         Read(p, 14);
     }},
    {"past an arena allocation", true,
     [] {
         Arena_Create(0, 64);
         u8* p = static_cast<u8*>(Arena_Alloc(5));
         for (int i = 0; i < 5; ++i) Read(p, i);
         Read(p, 5);
     }},
    {"arena space not handed out yet", true,
     [] {
         Arena_Create(0, 64);
         u8* p = static_cast<u8*>(Arena_Alloc(16));
         Read(p, 15);
         Read(p, 16);
     }},
    {"a block freed, merged and handed out again", false,
     [] {
         // Each block takes 48 bytes, and freeing both merges them with the space above. The
         // 96-byte block for c then covers the old handle word of b at offsets 46 and 47, which
         // must be writable again.
         u8* a = static_cast<u8*>(New_Mem(40));
         u8* b = static_cast<u8*>(New_Mem(40));
         Free_Mem(b);
         Free_Mem(a);
         u8* c = static_cast<u8*>(New_Mem(90));
         for (int i = 0; i < 90; ++i) Write(c, i);
         Free_Mem(c);
     }},
    {"an arena freed and its block reused", false,
     [] {
         Arena_Create(0, 64);
         Arena_Alloc(8);
         Arena_Free(0);
         u8* p = static_cast<u8*>(New_Mem(60));
         for (int i = 0; i < 60; ++i) Write(p, i);
     }},
};

TEST(HeapPoison, AccessesOutsideWhatWasHandedOutAreReported) {
#ifndef TORV_HEAP_POISON
    GTEST_SKIP() << "only the sanitizer build poisons the heap";
#endif
    for (const Access& a : kAccesses) {
        ChildResult r = Run_In_Child([&] {
            Init_Mem(0, 1 << 20, 1000);
            a.run();
            // Arenas live in heap blocks, so they are returned before the heap ends.
            Arena_Free_All();
            End_Mem();
        });
        bool reported = r.err.find("ERROR: AddressSanitizer") != std::string::npos;
        EXPECT_EQ(reported, a.reported) << a.what << "\n" << r.err;
        EXPECT_EQ(r.exited && r.status == 0, !a.reported) << a.what;
    }
}

}  // namespace
