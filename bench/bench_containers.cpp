// Moving units between groups: 200 units go one by one from one group of a
// base to another and back (each move unlinks the unit's node and links a new
// one at the front of the receiver, which finds its neighbours among the
// base's groups), against a plain singly linked list per group doing the
// same unlink, free, allocate and push.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/team/base.h"
#include "bench/ratio.h"
#include "core/object/k2objchild.h"
#include "engine/memory/heap.h"

namespace {

constexpr int kUnits = 200;

class Member : public K2ObjChild {
  public:
    void* GetGroupInfo() override { return group; }
    void SetGroupInfo(void* g) override { group = g; }
    void* group = nullptr;
};

struct PlainNode {
    K2Object* unit;
    PlainNode* next;
};

// The reference: find the unit in list from, unlink and free its node, then
// push a new node onto list to.
void Plain_Move(PlainNode*& from, PlainNode*& to, K2Object* unit) {
    PlainNode** at = &from;
    while ((*at)->unit != unit) at = &(*at)->next;
    PlainNode* n = *at;
    *at = n->next;
    delete n;
    to = new PlainNode{unit, to};
}

void BM_GroupMoves(benchmark::State& state) {
    Init_Mem(16 << 20, 32 << 20, 4000);
    std::vector<K2Object*> units;
    for (int i = 0; i < kUnits; ++i) units.push_back(new Member());
    Base base(true);
    Group* before = base.NewGroup();
    Group* a = base.NewGroup();
    Group* b = base.NewGroup();
    before->AddUnit(new Member());
    base.mainGroup->AddUnit(new Member());
    for (K2Object* u : units) a->AddUnit(u);

    PlainNode* plainA = nullptr;
    PlainNode* plainB = nullptr;
    for (K2Object* u : units) plainA = new PlainNode{u, plainA};

    // Each round moves every unit over and back, the head of its run first.
    Run_With_Ratio(
        state,
        [&] {
            for (int i = kUnits - 1; i >= 0; --i) b->AddUnits(&units[static_cast<size_t>(i)], 1);
            for (int i = 0; i < kUnits; ++i) a->AddUnits(&units[static_cast<size_t>(i)], 1);
            benchmark::DoNotOptimize(a->firstNode);
        },
        [&] {
            for (int i = kUnits - 1; i >= 0; --i)
                Plain_Move(plainA, plainB, units[static_cast<size_t>(i)]);
            for (int i = 0; i < kUnits; ++i)
                Plain_Move(plainB, plainA, units[static_cast<size_t>(i)]);
            benchmark::DoNotOptimize(plainA);
        });
}
BENCHMARK(BM_GroupMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
