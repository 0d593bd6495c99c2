// A machine of the game information for tests that need teams with
// machines but no network: it names its number and is local, or remote
// when made so.
#pragma once

#include "core/shell/game_players.h"

class StandInMachine final : public Machine {
  public:
    explicit StandInMachine(i32 number, i32 local = 1) : number(number), local(local) {}
    i32 Number() const override { return number; }
    const char* PlayerId() const override { return ""; }
    i32 IsLocal() const override { return local; }
    i32 IsInactive() const override { return 0; }
    u32 LastFrame() const override { return 0; }
    u8 SuspectMask() const override { return 0; }
    i32 DisplayRestoredCount() const override { return 0; }
    void AddDisplayRestored() override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 number;
    i32 local;
};
