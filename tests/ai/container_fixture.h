// A team with its eight bases for the container tests, and units that carry
// the property flags, weapon set, combat values and orders the container
// queries read.
#pragma once

#include <vector>

#include "ai/team/base.h"
#include "ai/team/group.h"
#include "core/object/cmd.h"
#include "engine/base/rect.h"
#include "tests/ai/team_fixture.h"

namespace team_test {

class Soldier : public TeamThing {
  public:
    Soldier(i32 team, u16 kind, i32 flags, i16 px = 0, i16 py = 0) : TeamThing(team) {
        At(kind, px, py);
        this->flags = flags;
    }
    i32 GetFlags() override { return flags; }
    void* GetAttacker() override { return armed ? this : nullptr; }
    i32 GetStrengthValues(i32* a, i32* b) override {
        *a = strength[0];
        *b = strength[1];
        return 1;
    }
    Cmd* GetOrder(Cmd* out) override {
        *out = order;
        return out;
    }
    i32 TestEffect(i32 m1, i32 m2) override { return (status & m1) != 0 ? 1 : 0; }
    i32 ProducerCountQueued(i32 type) override { return type == queuedType ? queued : 0; }
    u32 Point() const { return Pack_Point(x, y); }

    i32 flags = 0;
    bool armed = false;
    i32 strength[2] = {0, 0};
    Cmd order{};
    i32 status = 0;
    i32 queuedType = 0;
    i32 queued = 0;
};

class ContainerEnv : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        Teams({Slot(0)});
        team = Team_At(0);
        for (i32 i = 0; i < TEAM_BASES; ++i) Open_Base(i);
    }

  public:
    Base* Open_Base(i32 slot) {
        auto* b = new Base(true);
        EXPECT_EQ(team->AddChild(b), 1);
        team->bases[slot] = b;
        ++team->baseCount;
        return b;
    }
    Soldier* Unit(u16 kind, i32 flags = 0, i16 x = 0, i16 y = 0) {
        return new Soldier(team->teamNumber, kind, flags, x, y);
    }
    // The units of a container's run, walked from its first node.
    static std::vector<K2Object*> Run(const UnitContainer* c) {
        std::vector<K2Object*> out;
        const UnitNode* n = c->firstNode;
        for (i32 i = 0; i < c->count && n; ++i, n = n->next) out.push_back(n->unit);
        return out;
    }

    TeamRecord* team = nullptr;
};

}  // namespace team_test
