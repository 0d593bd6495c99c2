// Map objects for the team's searches: resource sites with a mark, a dock
// and amounts, drop-offs and centres that may be unfinished, heroes, and
// workers that record the order they are given.
#pragma once

#include <vector>

#include "core/object/cmd.h"
#include "tests/ai/team_fixture.h"

namespace team_test {

class Prop : public TeamThing {
  public:
    Prop(i32 team, u16 kind, i16 px, i16 py, i16 pz = 0) : TeamThing(team) { At(kind, px, py, pz); }
    i32 GetMark() override { return mark; }
    i32 GetDockState() override { return dock; }
    i32 GetResource1() override { return ore; }
    i32 GetResource2() override { return ki; }
    i32 IsHero() override { return hero ? 1 : 0; }
    i32 GetKindCopy() override { return copy; }
    i32 SetCmd(const Cmd* c) override {
        orders.push_back(*c);
        return 1;
    }
    Prop* Dead() {
        SetLifeState(1);
        return this;
    }

    i32 mark = 0;
    i32 dock = 0;
    i32 ore = 100;
    i32 ki = 100;
    bool hero = false;
    i32 copy = 0;
    std::vector<Cmd> orders;
};

}  // namespace team_test
