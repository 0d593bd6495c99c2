// A battle without a window, started the way the game starts one: the
// installation's definitions, the map world, the teams and the map's units,
// then one scheduler pass per tick with the scripted orders delivered on
// their ticks. Each tick prints "TICK DIGEST"; a battle decided on a tick
// ends the run there with "result STATE GAMERESULT".
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "sim/sim_options.h"

// One battle of the runner, from the installation's start to its release
// (which the destructor makes).
class Sim_Battle {
  public:
    Sim_Battle() = default;
    ~Sim_Battle();
    Sim_Battle(const Sim_Battle&) = delete;
    Sim_Battle& operator=(const Sim_Battle&) = delete;

    // Enters the installation folder, starts the engine and the game's data
    // and builds the new or loaded battle: false with the reason on err.
    bool Begin(const SimOptions& options, std::FILE* err);
    // The same for machine options.machine of a network game, its set-up
    // message given; the battle is built but not started (Start_Net).
    bool Begin_Net(const SimOptions& options, const std::vector<u8>& setup, std::FILE* err);
    // The start of the built battle, on the system clock.
    void Start_Net();
    // The next tick: the machines run the lists due, one scheduler pass,
    // then the orders of the following tick from *next on are queued
    // (orders of earlier ticks are passed over). The player's input, when
    // given, runs on the tick's clock before the machines and the pass.
    void Tick(const std::vector<Cmd>& orders, std::size_t* next,
              const std::function<void()>& input = {});
    // The game and the generator's state beside it.
    bool Save(const std::string& path) const;
    // Ends the battle that runs and goes on from a saved game instead, the
    // generator as a new load leaves it: 1 loaded and started, -1 not a
    // saved game, 0 refused. Only after a successful Begin.
    i32 Load(const std::string& save);

  private:
    u32 seed = 0;
    bool started = false;
    bool view = false;
};

// Pushes into the ring what a player does before a tick (its number), the
// way the mouse and key handlers push: for runs of --view without a person.
using SimInputFeed = std::function<void(u32 tick)>;

// The process's exit status: 0 when every tick ran, 1 when the run could
// not start, a record could not be read or written, or a save failed (the
// reason on err).
int Run_Sim(const SimOptions& options, std::FILE* out, std::FILE* err,
            const SimInputFeed& feed = {});

// A tick's printed line, "TICK DIGEST".
std::string Sim_Digest_Line(u32 tick, u64 digest);

// The line of a decided battle, "result STATE GAMERESULT".
std::string Sim_Result_Line(i32 state, i32 result);

// Where --record keeps the live run's printed lines.
std::string Sim_Digests_Path(const std::string& record);

// The generator's state and the run's seed, kept beside a saved game (the
// save itself holds neither): FILE.rng, two little-endian u32.
std::string Sim_Rng_Path(const std::string& save);
bool Write_Sim_Rng(const std::string& save, u32 state, u32 seed);
bool Read_Sim_Rng(const std::string& save, u32* state, u32* seed);
