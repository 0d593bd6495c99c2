// The computer's target searches on real demo units placed in an empty
// corner of the demo battle's map: what each search picks, what it passes
// over, and the status bits that stop it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/search/ai_targets.h"
#include "ai/team/team.h"
#include "core/shell/game_random.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tools/demo/demo_defs.h"
#include "units/unit/structure_turret.h"

namespace {

using namespace control_battle;

class AiTargetSearch : public DemoBattleFixture {};

// Far from the demo's camps: nothing of the map stands within 300 pixels.
constexpr i32 SEARCH_X = 1100;
constexpr i32 SEARCH_Y = 1000;

struct SearchHp : StructureTurret {
    static void Set_Percent(Unit* u, i32 percent) {
        u->*(&SearchHp::hp) = static_cast<i16>(u->GetMaxHP() * percent / 100);
    }
};

// A unit of the kind for the team exactly dx, dy from the search point:
// made on a free spot of the map's bottom rows, then moved there, since a
// new unit keeps its distance from others. The child ends with status 4
// when no spot takes it.
Unit* Search_Place(i32 id, i32 team, i32 dx, i32 dy) {
    static i32 made = 0;
    const i32 k = made++;
    const i32 fx = 150 + 120 * (k % 11);
    const i32 fy = 1450 - 100 * (k / 11);
    Unit* u = CreateUnit(-1, id, Pack_XY(fx, fy), CurrentMap->GetGroundHeight(fx, fy), team);
    if (!u) std::_Exit(4);
    const i32 x = SEARCH_X + dx;
    const i32 y = SEARCH_Y + dy;
    u->SetPosition(Pack_XY(x, y), CurrentMap->GetGroundHeight(x, y));
    return u;
}

// Which of the named units a search gave: its name, or "none" or "other".
struct Named {
    const char* name;
    K2Object* unit;
};
std::string Name_Of(K2Object* found, std::initializer_list<Named> units) {
    if (!found) return "none";
    for (const Named& n : units)
        if (n.unit == found) return n.name;
    return "other";
}

i32 Fighter() {
    return Demo_Tribes().front().fighter;
}
i32 Worker() {
    return Demo_Tribes().front().worker;
}

Unit* Housing() {
    // A finished structure of the enemy, made where it fits.
    for (i32 y = 1300; y > 900; y -= 100)
        for (i32 x = 300; x < 1400; x += 100)
            if (Unit* u = CreateUnitAt(Demo_Tribes().front().housing, Pack_XY(x, y),
                                       CurrentMap->GetGroundHeight(x, y), 1, 0, 0))
                return u;
    std::_Exit(4);
}

// Of two units, the one the map's square around the search point gives first.
K2Object* First_Collected(K2Object* a, K2Object* b) {
    K2Object* list[AI_CANDIDATES_MAX];
    i32 n = 0;
    CurrentMap->CollectUnitsInRect(Pack_XY(SEARCH_X - 100, SEARCH_Y - 100),
                                   Pack_XY(SEARCH_X + 100, SEARCH_Y + 100), list, AI_CANDIDATES_MAX,
                                   &n);
    for (i32 i = 0; i < n; ++i)
        if (list[i] == a || list[i] == b) return list[i];
    return nullptr;
}

struct SearchCase {
    const char* what;
    std::string (*run)();
    const char* expect;
};

const SearchCase SEARCH_CASES[] = {
    {"nothing around gives nothing",
     [] {
         Unit* s = Search_Place(Fighter(), 0, 0, 0);
         return Name_Of(AI_FindTargetFor(s, 300), {}) + " " +
                Name_Of(AI_FindTargetInRange(s, 100, 300), {}) + " " +
                Name_Of(AI_FindHealTarget(s, 300), {}) + " " + std::to_string(Fighter() > 0);
     },
     "none none none 1"},
    {"of equal priority the nearer",
     [] {
         Unit* s = Search_Place(Fighter(), 0, 0, 0);
         Unit* far = Search_Place(Fighter(), 1, 60, 0);
         Unit* near = Search_Place(Fighter(), 1, 0, -40);
         return Name_Of(AI_FindTargetFor(s, 300), {{"far", far}, {"near", near}});
     },
     "near"},
    {"equal once truncated: the first collected stays",
     [] {
         Unit* s = Search_Place(Fighter(), 0, 0, 0);
         Unit* a = Search_Place(Fighter(), 1, 40, 3);   // 40.11
         Unit* b = Search_Place(Fighter(), 1, -40, 1);  // 40.01
         return std::string(AI_FindTargetFor(s, 300) == First_Collected(a, b) ? "first" : "not");
     },
     "first"},
    {"one that strikes back at 90 beats a harmless one at 10",
     [] {
         Unit* s = Search_Place(Fighter(), 0, 0, 0);
         Unit* w = Search_Place(Worker(), 1, 10, 0);
         Unit* f = Search_Place(Fighter(), 1, 90, 0);
         return Name_Of(AI_FindTargetFor(s, 300), {{"worker", w}, {"fighter", f}}) + " " +
                std::to_string(AI_TargetPriority(s, f)) + std::to_string(AI_TargetPriority(s, w)) +
                std::to_string(AI_TargetPriority(s, nullptr));
     },
     "fighter 210"},
    {"outside the radius nothing",
     [] {
         Unit* s = Search_Place(Fighter(), 0, 0, 0);
         Search_Place(Fighter(), 1, 150, 150);  // 212 px, inside the square
         return Name_Of(AI_FindTargetFor(s, 200), {});
     },
     "none"},
    {"beyond near a unit at 200 when nothing is within 100",
     [] {
         Unit* s = Search_Place(Fighter(), 0, 0, 0);
         Unit* w = Search_Place(Worker(), 1, 200, 0);
         return Name_Of(AI_FindTargetInRange(s, 100, 300), {{"w200", w}});
     },
     "w200"},
    {"within near beats a nearer-ranked one beyond it",
     [] {
         Unit* s = Search_Place(Fighter(), 0, 0, 0);
         Unit* f = Search_Place(Fighter(), 1, 200, 0);
         Unit* w = Search_Place(Worker(), 1, 0, 90);
         return Name_Of(AI_FindTargetInRange(s, 100, 300), {{"f200", f}, {"w90", w}});
     },
     "w90"},
    {"a structure beyond near is never chosen",
     [] {
         Unit* h = Housing();
         i16 p[3];
         h->GetPosition(p);
         Unit* s = Search_Place(Fighter(), 0, p[0] - SEARCH_X - 200, p[1] - SEARCH_Y);
         return std::to_string(s->CanAttack(2000, h, 0)) + " " +
                Name_Of(AI_FindTargetInRange(s, 100, 300), {{"housing", h}}) + " " +
                Name_Of(AI_FindTargetFor(s, 300), {{"housing", h}});
     },
     "1 none housing"},
    {"a healer picks the friend at 49 over 50",
     [] {
         Unit* s = Search_Place(Worker(), 0, 0, 0);
         Unit* a = Search_Place(Fighter(), 0, 40, 0);
         Unit* b = Search_Place(Fighter(), 0, 0, 40);
         Unit* enemy = Search_Place(Fighter(), 1, 40, 40);
         SearchHp::Set_Percent(a, 50);
         SearchHp::Set_Percent(b, 49);
         SearchHp::Set_Percent(enemy, 10);
         std::string r = Name_Of(AI_FindHealTarget(s, 200), {{"49", b}, {"50", a}});
         SearchHp::Set_Percent(b, 80);
         return r + " " + Name_Of(AI_FindHealTarget(s, 200), {{"80", b}, {"50", a}});
     },
     "49 none"},
    {"under 0x8 only the own and allied teams, under 0x1 any",
     [] {
         Unit* s = Search_Place(Fighter(), 0, 0, 0);
         Unit* enemy = Search_Place(Fighter(), 1, 40, 0);
         Unit* own = Search_Place(Fighter(), 0, 0, 60);
         const std::initializer_list<Named> names = {{"enemy", enemy}, {"own", own}};
         s->SetEffect(0x8, 0);
         std::string r = Name_Of(AI_FindTargetFor(s, 300), names);
         s->ClearEffect(0x8, 0);
         s->SetEffect(0x1, 0);
         return r + " " + Name_Of(AI_FindTargetFor(s, 300), names);
     },
     "own enemy"},
    {"held, holding or locked: no search",
     [] {
         Unit* s = Search_Place(Fighter(), 0, 0, 0);
         Search_Place(Fighter(), 1, 40, 0);
         std::string r;
         for (const i32 bit : {0x80, 0x8000, 0x800}) {
             s->SetEffect(0, bit);
             r += Name_Of(AI_FindTargetFor(s, 300), {}) + " " +
                  Name_Of(AI_FindTargetInRange(s, 100, 300), {}) + " ";
             s->ClearEffect(0, bit);
         }
         return r + Name_Of(AI_FindTargetFor(s, 300), {});
     },
     "none none none none none none other"},
};

TEST_F(AiTargetSearch, EachSearchPicksByPriorityThenDistance) {
    for (const SearchCase& c : SEARCH_CASES) {
        const std::string out = In_Battle([&](Sim_Battle&) { std::printf("%s", c.run().c_str()); });
        EXPECT_EQ(out, c.expect) << c.what;
    }
}

// The random enemy team is drawn among the teams from the next slot on,
// wrapping: from team 1, once it leaves its alliance with the neutral team,
// the neutral team comes before team 0. Team 0 stays allied with the
// neutral team, which leaves it one enemy.
TEST_F(AiTargetSearch, ARandomEnemyIsTheFirstUnitOfATeamDrawnFromTheNextSlotOn) {
    const std::string out = In_Battle([](Sim_Battle&) {
        auto first_of = [](i32 team) { return Team_At(team)->firstNode->unit; };
        K2Object* one = first_of(1);
        Team_At(1)->ClearAlly(DEMO_NEUTRAL_TEAM);
        for (const i32 want : {0, 1}) {
            u32 seed = 1;
            for (;; ++seed) {
                Game_Srand(seed);
                if (GameRandom() % 2 == want) break;
            }
            Game_Srand(seed);
            K2Object* found = AI_RandomEnemyUnit(one);
            std::printf("%d ", found == first_of(want == 0 ? DEMO_NEUTRAL_TEAM : 0));
        }
        std::printf("%d ", AI_RandomEnemyUnit(first_of(0)) == first_of(1));
        // Allied with every other team, a team has no enemy.
        Team_At(0)->SetAlly(1, 0);
        std::printf("%d", AI_RandomEnemyUnit(first_of(0)) == nullptr);
    });
    EXPECT_EQ(out, "1 1 1 1");
}

}  // namespace
