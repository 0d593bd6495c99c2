// The containers against a plain model: random adds, removals and moves on
// a team with eight bases, each followed by a full comparison. The model
// keeps every group's units as a plain list; a base's and the team's run
// must be the concatenation of their children's lists, each node must
// appear once, the chain must end after the team's last node, and every
// base's sums and structure counts must match its units.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "engine/base/rect.h"
#include "tests/ai/container_fixture.h"

using namespace team_test;

namespace {

class ContainerModel : public ContainerEnv {
  protected:
    using List = std::deque<K2Object*>;

    void SetUp() override {
        ContainerEnv::SetUp();
        static const u16 kinds[] = {1001, 1002, 1502, 1515, 1556, 1700};
        for (i32 i = 0; i < 120; ++i) {
            Soldier* u = Unit(kinds[Pick(6)], Pick(8), Pick(2000), Pick(2000));
            u->armed = Pick(2) != 0;
            u->strength[0] = Pick(50);
            u->strength[1] = Pick(50);
            units.push_back(u);
        }
        for (Group* g : Groups()) model[g];
    }

    i32 Pick(i32 n) { return static_cast<i32>(rng() % static_cast<u32>(n)); }

    std::vector<Base*> Bases() const {
        std::vector<Base*> out;
        for (UnitContainer* c = team->firstChild; c; c = c->nextSibling)
            out.push_back(static_cast<Base*>(c));
        return out;
    }
    std::vector<Group*> Groups() const {
        std::vector<Group*> out;
        for (Base* b : Bases())
            for (UnitContainer* c = b->firstChild; c; c = c->nextSibling)
                out.push_back(static_cast<Group*>(c));
        return out;
    }
    std::vector<UnitContainer*> Containers() const {
        std::vector<UnitContainer*> out{team};
        for (Base* b : Bases()) out.push_back(b);
        for (Group* g : Groups()) out.push_back(g);
        return out;
    }

    // What a container's run must hold, from the model.
    std::vector<K2Object*> Expected(const UnitContainer* c) const {
        if (c != team && c->parent != team) {
            const List& l = model.at(static_cast<const Group*>(c));
            return {l.begin(), l.end()};
        }
        std::vector<K2Object*> out;
        for (UnitContainer* child = c->firstChild; child; child = child->nextSibling) {
            const std::vector<K2Object*> part = Expected(child);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    Group* Owner(K2Object* u) const {
        const auto at = owner.find(u);
        return at == owner.end() ? nullptr : at->second;
    }
    void Model_Remove(K2Object* u) {
        if (Group* from = Owner(u)) {
            List& l = model[from];
            l.erase(std::find(l.begin(), l.end(), u));
            owner.erase(u);
        }
    }
    void Model_Move(K2Object* u, Group* to) {
        Model_Remove(u);
        model[to].push_front(u);
        owner[u] = to;
    }

    // A container's count and run against what the model says it holds.
    static void Check_Run(const UnitContainer* c, const std::vector<K2Object*>& want) {
        ASSERT_EQ(c->count, static_cast<i32>(want.size()));
        ASSERT_EQ(Run(c), want);
    }

    // A base's sums and structure counts against its units.
    static void Check_Base_Totals(const Base* b, const std::vector<K2Object*>& held) {
        i32 sums[4] = {0, 0, 0, 0};
        std::vector<i32> kinds;
        for (K2Object* k : held) {
            auto* u = static_cast<Soldier*>(k);
            const i32 at = u->flags & 4 ? 2 : 0;
            sums[at] += u->strength[0];
            sums[at + 1] += u->strength[1];
            kinds.push_back(u->ID());
        }
        ASSERT_EQ(b->combatA[0], sums[0]);
        ASSERT_EQ(b->combatA[1], sums[1]);
        ASSERT_EQ(b->combatB[0], sums[2]);
        ASSERT_EQ(b->combatB[1], sums[3]);
        for (const StructureCount& e : b->structureCounts) {
            if (e.type == 0) continue;
            // A plain loop: the check runs after every change, unoptimised.
            i32 held_of_type = 0;
            const i32* kind = kinds.data();
            for (std::size_t i = 0; i < kinds.size(); ++i) held_of_type += kind[i] == e.type;
            ASSERT_EQ(e.count, held_of_type) << e.type;
        }
    }

    // Every run is built once from the model, each group's list feeding its
    // base's run and each base's the team's, as Expected() does.
    void Check() {
        std::vector<K2Object*> all;
        for (Base* b : Bases()) {
            std::vector<K2Object*> held;
            for (UnitContainer* c = b->firstChild; c; c = c->nextSibling) {
                const List& l = model.at(static_cast<const Group*>(c));
                ASSERT_NO_FATAL_FAILURE(Check_Run(c, {l.begin(), l.end()}));
                held.insert(held.end(), l.begin(), l.end());
            }
            ASSERT_NO_FATAL_FAILURE(Check_Run(b, held));
            ASSERT_NO_FATAL_FAILURE(Check_Base_Totals(b, held));
            all.insert(all.end(), held.begin(), held.end());
        }
        ASSERT_NO_FATAL_FAILURE(Check_Run(team, all));
        std::set<const UnitNode*> nodes;
        const UnitNode* n = team->firstNode;
        for (i32 i = 0; i < team->count; ++i, n = n->next) ASSERT_TRUE(nodes.insert(n).second);
        if (team->count > 0) {
            ASSERT_EQ(n, nullptr);
        }
        for (Group* g : Groups())
            for (K2Object* u : model[g]) ASSERT_EQ(u->GetGroupInfo(), g);
        for (Soldier* u : units)
            ASSERT_EQ(u->GetRefCount(), Owner(u) ? 2 : 1) << "the group's reference";
    }

    UnitContainer* Any_Container() {
        const std::vector<UnitContainer*> all = Containers();
        return all[static_cast<size_t>(Pick(static_cast<i32>(all.size())))];
    }
    Group* Any_Group() {
        const std::vector<Group*> all = Groups();
        return all[static_cast<size_t>(Pick(static_cast<i32>(all.size())))];
    }
    Soldier* Any_Unit() { return units[static_cast<size_t>(Pick(static_cast<i32>(units.size())))]; }

    // A taking operation and its model: the first n passing units of the
    // source's run held by groups of lower priority move to the receiver.
    template <class Take, class Test>
    void Take_Op(Take take, Test test) {
        Group* to = Any_Group();
        UnitContainer* from = Any_Container();
        const i32 n = Pick(110);
        std::vector<K2Object*> taken;
        for (K2Object* u : Expected(from)) {
            if (static_cast<i32>(taken.size()) >= n) break;
            if (Owner(u)->priority < to->priority && test(static_cast<Soldier*>(u)))
                taken.push_back(u);
        }
        ASSERT_EQ(take(to, from, n), n < GROUP_TAKE_MAX ? 1 : 0);
        if (n >= GROUP_TAKE_MAX) return;
        for (K2Object* u : taken) Model_Move(u, to);
    }

    void Step() {
        const i32 op = Pick(100);
        if (op < 20) {
            Soldier* u = Any_Unit();
            if (Owner(u)) return;
            Group* g = Any_Group();
            ASSERT_EQ(g->AddUnit(u), 1);
            Model_Move(u, g);
        } else if (op < 30) {
            Soldier* u = Any_Unit();
            Group* g = Owner(u);
            if (!g) return;
            ASSERT_EQ(g->RemoveUnit(u), 1);
            Model_Remove(u);
        } else if (op < 40) {
            const i32 flags = Pick(4);
            Take_Op([&](Group* to, UnitContainer* from,
                        i32 n) { return to->TakeUnits(from, flags, n); },
                    [&](Soldier* u) { return (u->flags & flags) == flags; });
        } else if (op < 50) {
            const i32 any = 1 + Pick(7);
            const i32 none = Pick(3);
            Take_Op([&](Group* to, UnitContainer* from,
                        i32 n) { return to->TakeArmedUnits(from, any, none, n); },
                    [&](Soldier* u) { return u->armed && (u->flags & any) && !(u->flags & none); });
        } else if (op < 60) {
            const i32 any = 1 + Pick(7);
            const u32 c1 = Pack_Point(Pick(1000), Pick(1000));
            const u32 c2 = Pack_Point(Point_X(c1) + Pick(1000), Point_Y(c1) + Pick(1000));
            Take_Op([&](Group* to, UnitContainer* from,
                        i32 n) { return to->TakeArmedUnitsInRect(from, any, 0, n, c1, c2); },
                    [&](Soldier* u) {
                        return u->armed && (u->flags & any) && Rect_HasPoint(c1, c2, u->Point());
                    });
        } else if (op < 70) {
            Group* to = Any_Group();
            std::vector<K2Object*> list;
            for (i32 i = Pick(6); i > 0; --i) {
                K2Object* u = Any_Unit();
                if (std::find(list.begin(), list.end(), u) == list.end()) list.push_back(u);
            }
            to->AddUnits(list.data(), static_cast<i32>(list.size()));
            for (K2Object* u : list) Model_Move(u, to);
        } else if (op < 80) {
            const std::vector<Base*> bases = Bases();
            Base* b = bases[static_cast<size_t>(Pick(static_cast<i32>(bases.size())))];
            static const i32 kinds[] = {1001, 1002, 1502, 1515, 1556, 1700, 1999};
            std::vector<i32> types;
            for (i32 i = Pick(5); i > 0; --i) types.push_back(kinds[Pick(7)]);
            // Each type takes the first unit of the type still in the main
            // group, else in the pool group.
            std::vector<K2Object*> made;
            for (i32 t : types)
                for (Group* from : {b->mainGroup, team->poolGroup}) {
                    const List& l = model[from];
                    auto at = std::find_if(l.begin(), l.end(), [&](K2Object* u) {
                        return u->ID() == t && std::find(made.begin(), made.end(), u) == made.end();
                    });
                    if (at == l.end()) continue;
                    made.push_back(*at);
                    break;
                }
            Group* g = b->NewGroupOfTypes(types.data(), static_cast<i32>(types.size()));
            ASSERT_EQ(g == nullptr, made.empty());
            for (K2Object* u : made) Model_Move(u, g);
        } else if (op < 88) {
            std::vector<Group*> plain;
            for (Group* g : Groups())
                if (g != static_cast<Base*>(g->parent)->mainGroup) plain.push_back(g);
            if (plain.empty()) return;
            Group* g = plain[static_cast<size_t>(Pick(static_cast<i32>(plain.size())))];
            Group* main = static_cast<Base*>(g->parent)->mainGroup;
            for (K2Object* u : List(model[g])) Model_Move(u, main);
            model.erase(g);
            // The lock taken at its making ends first; the last unlock of an
            // empty command group releases it.
            const bool gone = g->IsCmdGroup() && g->count == 0;
            g->Unlock();
            if (!gone) g->Release();
        } else if (Groups().size() < 40) {
            const std::vector<Base*> bases = Bases();
            Base* b = bases[static_cast<size_t>(Pick(static_cast<i32>(bases.size())))];
            Group* g = Pick(2) ? static_cast<Group*>(b->NewCmdGroup()) : b->NewGroup();
            // Locked, a command group's lost units move no program on: it
            // is a plain container here.
            g->Lock();
            g->priority = Pick(3);
            model[g];
        }
    }

    std::mt19937 rng{29};
    std::vector<Soldier*> units;
    std::map<const Group*, List> model;
    std::map<K2Object*, Group*> owner;
};

TEST_F(ContainerModel, TenThousandRandomChangesKeepEveryRunEqualToTheModel) {
    for (i32 i = 0; i < 10000; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(Step());
        ASSERT_NO_FATAL_FAILURE(Check());
    }
    EXPECT_GT(team->count, 0);
}

}  // namespace
