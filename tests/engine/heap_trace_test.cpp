// Long random traces of New_Mem and Free_Mem, checked after every step
// against a model of the live blocks and against the heap's own chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/memory/heap.h"
#include "engine/memory/heap_state.h"

namespace {
// Drives the heap with random requests and keeps each live block's pointer, requested size and
// fill byte as a model. Check_Chains walks the heap's slots and Check_Model compares the public
// calls with the model; the single-threaded trace runs both after every step. The threaded trace
// gives each thread its own model and runs both checks once the threads have joined. Fill bytes
// are compared before a block is freed, which exposes writes from elsewhere.
struct Live {
    u8* p;
    u32 n;
    u8 fill;
};

bool Aligned(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

void Fill(const Live& b) {
    std::memset(b.p, b.fill, b.n);
}

bool Intact(const Live& b) {
    for (u32 i = 0; i < b.n; ++i) {
        if (b.p[i] != b.fill) return false;
    }
    return true;
}

u32 Request_Size(std::mt19937& rng, u32 large) {
    // Half the requests are 1 to 64 bytes, 30% are 65 to 1024, 15% are 1025 to 20024, and the rest
    // start at 20001 and span large values; large must not be 0.
    u32 r = rng() % 100;
    if (r < 50) return 1 + rng() % 64;
    if (r < 80) return 65 + rng() % 960;
    if (r < 95) return 1025 + rng() % 19000;
    return 20001 + rng() % large;
}

u32 Block_Size_For(u32 n) {
    // Two bytes hold the handle in front of the data, and the sum is rounded up to 16: 14 gives
    // 16, 15 gives 32.
    return (n + 2 + 15) / 16 * 16;
}

// The heap's own records: the address chain tiles every chunk in order, no two
// free blocks are neighbours, every free block is in the list of its class,
// and the slot counts add up. Returns the bytes of the free blocks.
u32 Check_Chains() {
    const HeapSlot* s = MemHeap.slots;
    u32 chunk = 0, blocks = 0, freeBlocks = 0, freeBytes = 0;
    // Both pointers start out null and therefore equal, which makes the first block open the first
    // chunk.
    const u8* cursor = nullptr;
    const u8* chunkEnd = nullptr;
    u32 prev = 0;
    for (u32 i = MemHeap.firstBlock; i != 0; prev = i, i = s[i].next) {
        if (cursor == chunkEnd) {  // the next chunk begins
            EXPECT_LT(chunk, MemHeap.chunkCount);
            // EXPECT failures don't stop the function, so this return keeps the index inside the
            // chunk array.
            if (chunk >= MemHeap.chunkCount) return 0;
            const HeapChunk& c = MemHeap.chunks[chunk++];
            cursor = s[i].address;
            EXPECT_GE(cursor, c.address);
            EXPECT_LT(cursor - c.address, 16);
            // Blocks start at an address of 14 modulo 16, so up to 15 bytes at the chunk's start
            // are skipped and the tail is cut to whole 16s. A 16-aligned chunk of 65536 skips 14
            // and keeps 65520.
            chunkEnd = cursor + (c.size - (cursor - c.address)) / 16 * 16;
        } else if (s[i].state == SLOT_FREE && s[prev].state == SLOT_FREE) {
            ADD_FAILURE() << "free neighbours " << prev << " and " << i;
        }
        EXPECT_EQ(s[i].prev, prev);
        EXPECT_EQ(s[i].address, cursor) << "slot " << i;
        EXPECT_TRUE(s[i].state == SLOT_USED || s[i].state == SLOT_FREE) << "slot " << i;
        EXPECT_EQ(s[i].size % 16, 0u);
        // The two-byte handle then ends on a 16-byte boundary, where the caller's pointer begins.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s[i].address) % 16, 14u);
        cursor += s[i].size;
        EXPECT_LE(cursor, chunkEnd);
        ++blocks;
        if (s[i].state == SLOT_FREE) {
            ++freeBlocks;
            freeBytes += s[i].size;
        }
    }
    EXPECT_EQ(chunk, MemHeap.chunkCount);
    EXPECT_EQ(cursor, chunkEnd);

    u32 listed = 0;
    for (u32 head = 1; head <= HEAP_SIZE_CLASSES; ++head) {
        // The class lists are circular and the slot numbered like the class is the head, so a walk
        // ends on returning to it.
        for (u32 i = s[head].listNext; i != head; i = s[i].listNext) {
            EXPECT_EQ(s[i].state, SLOT_FREE);
            EXPECT_EQ(Mem_Size_Class(s[i].size), head);
            EXPECT_EQ(s[s[i].listNext].listPrev, i);
            // Stops a damaged list that loops without passing its head.
            if (++listed > freeBlocks) return 0;
        }
    }
    EXPECT_EQ(listed, freeBlocks);

    u32 spare = 0;
    for (u32 i = MemHeap.spareHead; i != 0; i = s[i].next) {
        EXPECT_EQ(s[i].state, SLOT_SPARE);
        if (++spare > MemHeap.highest) return 0;
    }
    // Slots 1 to 36 always count as in use, plus one per block. The next line adds slot 0, which
    // ends the chains, and the spare ones to reach the whole table.
    EXPECT_EQ(MemHeap.stats.slotsInUse, HEAP_FIRST_BLOCK - 1 + blocks);
    EXPECT_EQ(1 + MemHeap.stats.slotsInUse + spare, MemHeap.highest + 1);
    return freeBytes;
}

// The model's view: every live block is where its handle says, aligned,
// sized for its request, intact, and apart from every other block.
void Check_Model(std::vector<Live> live, u32 total) {
    u64 usedBytes = 0;
    for (const Live& b : live) {
        MemHandle h = Mem_Pointer_To_Handle(b.p);
        ASSERT_GE(h, 37);
        ASSERT_EQ(Handle2Ptr(h), b.p);
        ASSERT_TRUE(Aligned(b.p));
        u32 block = Mem_Handle_Size(h);
        u32 need = Block_Size_For(b.n);
        ASSERT_GE(block, need);
        // A free block up to 64 bytes larger than needed is handed out whole.
        ASSERT_LE(block, need + 64);
        usedBytes += block;
    }
    // The vector is a copy, so sorting it leaves the caller's order alone. In address order,
    // comparing neighbours is enough to find any overlap.
    std::sort(live.begin(), live.end(), [](const Live& a, const Live& b) { return a.p < b.p; });
    for (std::size_t i = 1; i < live.size(); ++i) {
        ASSERT_LE(live[i - 1].p + Mem_Handle_Size(Mem_Pointer_To_Handle(live[i - 1].p)), live[i].p);
    }
    u32 freeBytes, freeSum, largest;
    ASSERT_EQ(Mem_Get_Stats(&freeBytes, &freeSum, &largest), 1);
    EXPECT_EQ(freeBytes, total - usedBytes);
    EXPECT_EQ(freeSum, freeBytes);
    EXPECT_EQ(Mem_Get_Used_Blocks(), live.size());
}

class HeapTrace : public ::testing::Test {
  protected:
    void SetUp() override { total_ = Init_Mem(0, 4 << 20, 5000); }
    void TearDown() override { End_Mem(); }
    u32 total_ = 0;
};
}  // namespace

TEST_F(HeapTrace, RandomNewAndFreeMatchTheModel) {
    ASSERT_EQ(total_, (4u << 20) - 16);
    std::mt19937 rng(20261214);
    std::vector<Live> live;
    for (int step = 0; step < 12000; ++step) {
        // Under 40 blocks the trace always tries to allocate, at 400 it always frees, and in
        // between it allocates 55% of the time.
        bool allocate = live.size() < 40 || (live.size() < 400 && rng() % 100 < 55);
        u32 n = Request_Size(rng, 130000);
        u32 freeBytes, freeSum, largest;
        Mem_Get_Stats(&freeBytes, &freeSum, &largest);
        // Running out of memory ends the process, so a request larger than the largest free block
        // turns into a free instead.
        if (allocate && Block_Size_For(n) <= largest) {
            Live b{static_cast<u8*>(New_Mem(n)), n, static_cast<u8>(step)};
            ASSERT_NE(b.p, nullptr);
            Fill(b);
            live.push_back(b);
        } else if (!live.empty()) {
            std::size_t k = rng() % live.size();
            ASSERT_TRUE(Intact(live[k])) << "step " << step;
            ASSERT_EQ(Free_Mem(live[k].p), 1);
            // The last entry fills the gap, since the model's order carries no meaning.
            live[k] = live.back();
            live.pop_back();
        }
        ASSERT_EQ(Check_Chains(), MemHeap.stats.freeBytes) << "step " << step;
        // An ASSERT inside Check_Model only leaves that function; this wrapper stops the test too.
        ASSERT_NO_FATAL_FAILURE(Check_Model(live, total_)) << "step " << step;
        // Failed EXPECTs don't return by themselves, so the trace ends at the first bad step.
        if (HasFailure()) return;
    }
    for (const Live& b : live) {
        ASSERT_TRUE(Intact(b));
        ASSERT_EQ(Free_Mem(b.p), 1);
    }
    u32 freeBytes, freeSum, largest;
    Mem_Get_Stats(&freeBytes, &freeSum, &largest);
    EXPECT_EQ(largest, total_);  // everything merged back into one block
    EXPECT_EQ(MemHeap.stats.slotsInUse, HEAP_FIRST_BLOCK);
}

namespace {
class HeapThreads : public HeapTrace {};

// Each thread keeps its own blocks and checks that nobody else wrote into them.

void Thread_Trace(u32 seed, std::vector<Live>* live, bool* ok) {
    std::mt19937 rng(seed);
    for (int step = 0; step < 4000; ++step) {
        bool allocate = live->size() < 20 || (live->size() < 150 && rng() % 100 < 55);
        if (allocate) {
            u32 n = Request_Size(rng, 10000);
            Live b{static_cast<u8*>(New_Mem(n)), n, static_cast<u8>(seed + step)};
            // Any early return leaves ok false, which is how the main thread learns of a failure.
            if (!b.p || !Aligned(b.p) || Mem_Pointer_To_Handle(b.p) < 37) return;
            Fill(b);
            live->push_back(b);
        } else {
            std::size_t k = rng() % live->size();
            if (!Intact((*live)[k]) || Free_Mem((*live)[k].p) != 1) return;
            (*live)[k] = live->back();
            live->pop_back();
        }
    }
    *ok = true;
}
}  // namespace

// Two threads share the heap through the locked calls.
TEST_F(HeapThreads, SplitOverTwoThreads) {
    std::vector<Live> a, b;
    bool okA = false, okB = false;
    std::thread ta(Thread_Trace, 7u, &a, &okA);
    std::thread tb(Thread_Trace, 11u, &b, &okB);
    ta.join();
    tb.join();
    ASSERT_TRUE(okA);
    ASSERT_TRUE(okB);
    // Checking both models together also catches a block of one thread overlapping a block of the
    // other.
    std::vector<Live> all = a;
    all.insert(all.end(), b.begin(), b.end());
    ASSERT_EQ(Check_Chains(), MemHeap.stats.freeBytes);
    Check_Model(all, total_);
    for (const Live& x : all) {
        ASSERT_TRUE(Intact(x));
        ASSERT_EQ(Free_Mem(x.p), 1);
    }
    EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);
    EXPECT_EQ(Check_Chains(), total_);
}
