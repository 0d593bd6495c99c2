// Stand-in teams and machines for the game information tests: plain records
// that save their fields and note the status lines they draw.
#pragma once

#include <string>
#include <vector>

#include "core/save/save_load_manager.h"
#include "core/shell/game_info.h"

namespace standin {

inline std::vector<std::string> drawn;

struct TestTeam : Team {
    i32 number = 0, kind = 1, computer = 0;
    u32 allies = 0;  // bit n: allied with team n
    TestTeam(i32 n = 0, i32 c = 0, i32 k = 1) : number(n), kind(k), computer(c) {}
    i32 Number() const override { return number; }
    i32 Kind() const override { return kind; }
    i32 IsComputer() const override { return computer; }
    // Reads one bit, so n must be 0 to 31. With allies = 5, teams 0 and 2 are allied and team 1 is
    // not; a team counts as its own ally only if its bit is set.
    i32 IsAllied(i32 n) const override { return (allies >> n) & 1; }
    void DrawStatusLine(i32 x, i32 y, i32 offset, i32) override {
        drawn.push_back(std::to_string(number) + "@" + std::to_string(offset));
    }
    i32 SL(SaveLoadManager* s) override {
        return s->SL4(&number) && s->SL4(&kind) && s->SL4(&computer) && s->SL4(&allies);
    }
};

struct TestMachine : Machine {
    i32 number = 0, local = 0, inactive = 0, restores = 0;
    u32 lastFrame = 0;
    u8 mask = 0;
    std::string id;
    TestMachine(i32 n = 0, i32 l = 0, std::string pid = "")
        : number(n), local(l), id(std::move(pid)) {}
    i32 Number() const override { return number; }
    const char* PlayerId() const override { return id.c_str(); }
    i32 IsLocal() const override { return local; }
    i32 IsInactive() const override { return inactive; }
    u32 LastFrame() const override { return lastFrame; }
    u8 SuspectMask() const override { return mask; }
    i32 DisplayRestoredCount() const override { return restores; }
    void AddDisplayRestored() override { ++restores; }
    // The inactive flag, restore count and id are not saved, so a loaded machine keeps the values
    // it was constructed with.
    i32 SL(SaveLoadManager* s) override {
        return s->SL4(&number) && s->SL4(&local) && s->SL4(&lastFrame) && s->SL1(&mask);
    }
};

// Call it after Fresh_Child, which empties these hooks.
inline void Fill_Player_Hooks() {
    Game_Info_Hooks.createMachineForLoad = [](i32 slot) -> Machine* {
        return new TestMachine(slot);
    };
    Game_Info_Hooks.createTeamForLoad = []() -> Team* { return new TestTeam; };
}

}  // namespace standin
