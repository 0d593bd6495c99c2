#include "sim/sim_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ai/team/team_slots.h"
#include "audio/movie/play_movie.h"
#include "control/command/command_queue.h"
#include "core/defs/le_bytes.h"
#include "core/save/game_save.h"
#include "core/sched/scheduler.h"
#include "core/shell/frame_loop.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "core/shell/game_reset.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/startup.h"
#include "engine/base/engine.h"
#include "engine/text/font.h"
#include "netgame/machine/machine_commands.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "sim/sim_input.h"
#include "sim/sim_install.h"
#include "sim/sim_net.h"
#include "sim/sim_orders.h"
#include "sim/sim_sound.h"
#include "sim/sim_state_hash.h"
#include "sim/sim_teams.h"
#include "sim/sim_view.h"
#include "tools/formats/input_record.h"
#include "world/map/map_file.h"

namespace fs = std::filesystem;

namespace {

constexpr u32 SIM_TICKS_PER_SECOND = 24;
constexpr i32 SKIRMISH_RANDOM_STARTS = 0;
constexpr i32 SKIRMISH_MAP_SETTINGS = 1;
constexpr i32 START_FOOD = 700;  // every team's, as team registration gives it
// The game names its files in upper case inside the installation folder;
// a save is made and read there under these names and moved to or from the
// path the command line gives.
constexpr const char SIM_SAVE_NAME[] = "TORVSIM.SAV";
constexpr const char SIM_LOAD_NAME[] = "TORVSIML.SAV";

// The millisecond clock of a tick: the run's seed at its start, then the
// time a game at the default speed would have taken.
u32 Clock_At(u32 seed, u32 tick) {
    return seed + static_cast<u32>(static_cast<u64>(tick) * 1000 / SIM_TICKS_PER_SECOND);
}

// The player colours of the menu resources, red in the low byte: a team
// takes the entry of its set-up record's index.
constexpr i32 TEAM_COLOURS[9] = {0x2020E0, 0xE06020, 0x20C040, 0x20D0E0, 0xD0C020,
                                 0xC020C0, 0x2090F0, 0xE0E0E0, 0x806040};

std::string Map_Path(const std::string& name) {
    return name.find('/') == std::string::npos ? "Map/" + name : name;
}

std::string Absolute(const std::string& path) {
    return path.empty() ? path : fs::absolute(path).string();
}

// A window shows the battle unless a picture or a replay runs without one.
bool Sim_Window(const SimOptions& options) {
    return options.view && options.pngFile.empty() && options.replay.empty();
}

bool Start_Engine(const SimOptions& options, std::FILE* err) {
    u32 heapBytes = 0;
    if (!Engine_Init(&heapBytes, 63000, 63000, 60000, 2, 30, 1)) {
        std::fprintf(err, "torv-sim: the engine does not start\n");
        return false;
    }
    if (options.view && !Sim_View_Open(Sim_Window(options), err)) return false;
    Set_Code_Page(static_cast<i32>(GetOEMCP()));
    CreateGameInfoManager();
    if (!InitGameData()) {
        std::fprintf(err, "torv-sim: the installation's data does not load\n");
        return false;
    }
    return true;
}

// The steps of a new game between the front end and the first tick.
bool New_Battle(const std::string& map, u32 localTeam, bool skirmish, std::FILE* err) {
    // A file that is no playable map is refused before the battle is built.
    if (!Check_Map_File(map.c_str())) {
        std::fprintf(err, "torv-sim: %s is not a map this installation can play\n", map.c_str());
        return false;
    }
    ResetGame(0);
    // A skirmish with the map's own team settings and preset units, or one
    // against the computer from random starts.
    GetGameInfoManager()->gameType = GAME_SKIRMISH;
    GetGameInfoManager()->subType = skirmish ? SKIRMISH_RANDOM_STARTS : SKIRMISH_MAP_SETTINGS;
    if (!LoadGameMap(map.c_str(), 0)) {
        std::fprintf(err, "torv-sim: the map %s does not load\n", map.c_str());
        return false;
    }
    // One team for each of the map's set-up records but the last, as the
    // map describes it, the chosen one local: the skirmish screen's choice.
    // Against the computer every other team is a computer player of its own
    // alliance.
    const i32 players = Map_Start_Section ? Map_Start_Section->playerCount : 0;
    const i32 teams = players - 1 < TEAM_SLOTS - 1 ? players - 1 : TEAM_SLOTS - 1;
    if (static_cast<i64>(localTeam) >= teams) {
        std::fprintf(err, "torv-sim: the map %s has no player %u\n", map.c_str(), localTeam);
        return false;
    }
    for (i32 k = 0; k < teams; ++k) {
        MakeTeamInfo team = Map_Team_Setup[k];
        team.local = static_cast<u32>(k) == localTeam ? 1 : 0;
        team.colour = TEAM_COLOURS[k];
        team.food = START_FOOD;
        if (skirmish) {
            team.computer = team.local ? 0 : 1;
            team.allianceGroup = k + 1;
        }
        SetStartResourcesByTribe(&team);
        RegisterTeamSlot(&team);
    }
    RegisterNeutralTeamSlot();
    CreateTeams();
    if (!StartGame()) {
        std::fprintf(err, "torv-sim: the battle on %s does not start\n", map.c_str());
        return false;
    }
    return true;
}

// The save copied into the installation folder and loaded from there: 1,
// -1 not a saved game, 0 refused, -2 the file cannot be read.
i32 Load_Save_File(const std::string& save) {
    std::error_code ec;
    fs::copy_file(save, SIM_LOAD_NAME, fs::copy_options::overwrite_existing, ec);
    if (ec) return -2;
    ResetGame(1);
    const i32 r = GameLoadFile(SIM_LOAD_NAME);
    fs::remove(SIM_LOAD_NAME, ec);
    return r;
}

bool Loaded_Battle(const std::string& save, u32* seed, std::FILE* err) {
    u32 state = 0;
    if (!Read_Sim_Rng(save, &state, seed)) {
        std::fprintf(err, "torv-sim: %s is missing or damaged\n", Sim_Rng_Path(save).c_str());
        return false;
    }
    const i32 r = Load_Save_File(save);
    if (r == -2) {
        std::fprintf(err, "torv-sim: cannot read %s\n", save.c_str());
        return false;
    }
    if (r != 1) {
        std::fprintf(err, "torv-sim: %s %s\n", save.c_str(),
                     r == -1 ? "is not a saved game" : "cannot be loaded");
        return false;
    }
    Game_Srand(state);
    return true;
}

// What the outer loop runs before the frame loop, less the window's part.
void Start_Battle(i32 loading) {
    Run_Hook(Shell_Hooks.Load_Battle_Panel);
    Run_Hook(Shell_Hooks.Options_SetGameSpeed, loading);
    Run_Hook(Shell_Hooks.NetResetAllowedFrame);
    Run_Hook(Shell_Hooks.StartCombatTimers);
    Battle_Start(loading);
    Run_Hook(Shell_Hooks.CommandQueue_Start);
    if (!loading) Run_Hook(Shell_Hooks.AI_StartNewGame);
    battleRunning = 1;
}

// The orders due at tick, each as a list in the machine of its unit's team,
// the way a player's commands are queued for the next tick; an order for a
// unit that is gone, or finding its machine's queue full, is dropped.
void Queue_Orders(const std::vector<Cmd>& orders, std::size_t* next, u32 tick) {
    while (*next < orders.size() && static_cast<u32>(orders[*next].executeTick) < tick) ++*next;
    for (; *next < orders.size() && static_cast<u32>(orders[*next].executeTick) == tick; ++*next) {
        Cmd order = orders[*next];
        Queue_Team_Commands(&order, 1);
    }
}

bool Save_Battle(const std::string& path, u32 seed) {
    if (!GameSave(SIM_SAVE_NAME)) return false;
    std::error_code ec;
    fs::rename(SIM_SAVE_NAME, path, ec);
    if (ec) {
        // Another file system: copy, then drop the installation's copy.
        fs::copy_file(SIM_SAVE_NAME, path, fs::copy_options::overwrite_existing, ec);
        std::error_code ignored;
        fs::remove(SIM_SAVE_NAME, ignored);
        if (ec) return false;
    }
    return Write_Sim_Rng(path, Game_Rand_State(), seed);
}

// The battle's files are named relative to the installation folder.
bool Enter_Data_Folder(const SimOptions& options, std::FILE* err) {
    std::error_code ec;
    fs::current_path(options.data, ec);
    if (!ec) return true;
    std::fprintf(err, "torv-sim: cannot enter %s: %s\n", options.data.c_str(),
                 ec.message().c_str());
    return false;
}

}  // namespace

std::string Sim_Rng_Path(const std::string& save) {
    return save + ".rng";
}

bool Write_Sim_Rng(const std::string& save, u32 state, u32 seed) {
    u8 bytes[8];
    Poke_I32(bytes, static_cast<i32>(state));
    Poke_I32(bytes + 4, static_cast<i32>(seed));
    std::ofstream out(Sim_Rng_Path(save), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return static_cast<bool>(out.flush());
}

bool Read_Sim_Rng(const std::string& save, u32* state, u32* seed) {
    std::ifstream in(Sim_Rng_Path(save), std::ios::binary);
    u8 bytes[9];
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    if (in.gcount() != 8) return false;
    *state = Peek_U32(bytes);
    *seed = Peek_U32(bytes + 4);
    return true;
}

bool Sim_Battle::Begin(const SimOptions& options, std::FILE* err) {
    const std::string load = Absolute(options.load);
    if (!Enter_Data_Folder(options, err)) return false;
    Install_Sim_Hooks();
    seed = options.seed;
    Platform_Clock_Drive(seed);
    started = true;
    view = options.view;
    if (!Start_Engine(options, err)) return false;
    Sim_Sound_Start();
    const i32 loading = load.empty() ? 0 : 1;
    if (loading ? !Loaded_Battle(load, &seed, err)
                : !New_Battle(Map_Path(options.map), options.localTeam, options.skirmish, err))
        return false;
    Platform_Clock_Set(Clock_At(seed, GameTick));
    Start_Battle(loading);
    return true;
}

bool Sim_Battle::Begin_Net(const SimOptions& options, const std::vector<u8>& setup,
                           std::FILE* err) {
    if (!Enter_Data_Folder(options, err)) return false;
    Install_Sim_Hooks();
    started = true;
    if (!Start_Engine(options, err)) return false;
    Sim_Sound_Start();
    return Sim_Net_Battle(Map_Path(options.map), options.machine, setup, err);
}

void Sim_Battle::Start_Net() {
    Start_Battle(0);
}

void Sim_Battle::Tick(const std::vector<Cmd>& orders, std::size_t* next,
                      const std::function<void()>& input) {
    ++GameTick;
    Platform_Clock_Set(Clock_At(seed, GameTick));
    if (input) input();
    Machines_Tick();
    ProcessAllTasks();
    SchedulerLastTick = GameTick;
    Queue_Orders(orders, next, GameTick + 1);
}

bool Sim_Battle::Save(const std::string& path) const {
    return Save_Battle(path, seed);
}

i32 Sim_Battle::Load(const std::string& save) {
    if (battleRunning) {
        Battle_Stop();
        battleRunning = 0;
    }
    EndGame();
    const i32 r = Load_Save_File(save);
    if (r != 1) return r == -1 ? -1 : 0;
    Platform_Clock_Set(Clock_At(seed, GameTick));
    Start_Battle(1);
    return 1;
}

Sim_Battle::~Sim_Battle() {
    if (battleRunning) {
        Battle_Stop();
        battleRunning = 0;
    }
    if (!started) return;
    EndGame();
    Sim_Sound_Stop();
    FreeGameData();
    if (view) Sim_View_Close();
    Engine_Shutdown();
}

std::string Sim_Digests_Path(const std::string& record) {
    return record + ".digests";
}

namespace {

bool Read_Bytes(const std::string& path, std::vector<u8>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// What a run prints, to its output and, while it records, to the record's
// digests file as well.
class Sim_Printer {
  public:
    explicit Sim_Printer(std::FILE* out) : out_(out) {}
    ~Sim_Printer() {
        if (copy_) std::fclose(copy_);
    }
    Sim_Printer(const Sim_Printer&) = delete;
    Sim_Printer& operator=(const Sim_Printer&) = delete;
    bool Copy_To(const std::string& path) {
        copy_ = std::fopen(path.c_str(), "w");
        return copy_ != nullptr;
    }
    void Line(const std::string& line) {
        std::fputs(line.c_str(), out_);
        if (copy_) std::fputs(line.c_str(), copy_);
    }
    void Live_Units() {
        Print_Live_Units(out_);
        if (copy_) Print_Live_Units(copy_);
    }
    bool Finish() {
        std::fflush(out_);
        if (!copy_) return true;
        const bool ok = std::fclose(copy_) == 0;
        copy_ = nullptr;
        return ok;
    }

  private:
    std::FILE* out_;
    std::FILE* copy_ = nullptr;
};

// A replay's run: the record's battle, without a window.
SimOptions Replay_Options(const SimOptions& options, const InputRecord& record) {
    SimOptions run = options;
    run.map = record.map;
    run.seed = record.seed;
    run.localTeam = record.localTeam;
    run.ticks = record.ticks.empty() ? 0 : record.ticks.back().tick;
    run.view = true;
    return run;
}

}  // namespace

std::string Sim_Digest_Line(u32 tick, u64 digest) {
    char line[40];
    std::snprintf(line, sizeof line, "%u %016llx\n", tick, static_cast<unsigned long long>(digest));
    return line;
}

std::string Sim_Result_Line(i32 state, i32 result) {
    return "result " + std::to_string(state) + " " + std::to_string(result) + "\n";
}

int Run_Sim(const SimOptions& options, std::FILE* out, std::FILE* err, const SimInputFeed& feed) {
    SimOptions run = options;
    std::vector<Cmd> orders;
    std::string error;
    InputRecord replay;
    const bool replaying = !options.replay.empty();
    if (replaying) {
        if (!Load_Input_Record(options.replay, &replay, &error) ||
            !Parse_Sim_Orders(replay.orders.data(), replay.orders.size(), &orders, &error)) {
            std::fprintf(err, "torv-sim: %s\n", error.c_str());
            return 1;
        }
        if (replay.version != INPUT_RECORD_VERSION) {
            std::fprintf(err, "torv-sim: %s is a record of the game (replay it with TORV_REPLAY)\n",
                         options.replay.c_str());
            return 1;
        }
        run = Replay_Options(options, replay);
    } else if (!options.orders.empty() && !Load_Sim_Orders(options.orders, &orders, &error)) {
        std::fprintf(err, "torv-sim: %s\n", error.c_str());
        return 1;
    }
    InputRecord record;
    const bool recording = !options.record.empty();
    const std::string recordFile = Absolute(options.record);
    if (recording) {
        record.seed = options.seed;
        record.localTeam = static_cast<u8>(options.localTeam);
        record.map = options.map;
        if (!options.orders.empty() && !Read_Bytes(options.orders, &record.orders)) {
            std::fprintf(err, "torv-sim: cannot read the orders file %s\n", options.orders.c_str());
            return 1;
        }
    }
    const std::string saveFile = Absolute(run.saveFile);
    const std::string pngFile = Absolute(run.pngFile);
    Sim_Printer print(out);
    if (recording && !print.Copy_To(Sim_Digests_Path(recordFile))) {
        std::fprintf(err, "torv-sim: cannot write %s\n", Sim_Digests_Path(recordFile).c_str());
        return 1;
    }
    Sim_Battle battle;
    if (!battle.Begin(run, err)) return 1;
    if (run.saveAt && run.saveAt < GameTick) {
        std::fprintf(err, "torv-sim: --save-at %u is before the loaded game's tick %u\n",
                     run.saveAt, GameTick);
        return 1;
    }
    if (replaying && !replay.ticks.empty() && replay.ticks.front().tick != GameTick + 1) {
        std::fprintf(err, "torv-sim: the record starts at tick %u, the battle at tick %u\n",
                     replay.ticks.front().tick, GameTick + 1);
        return 1;
    }
    // A save at the loaded game's own tick is made before any tick runs.
    auto saved = [&] {
        if (!run.saveAt || GameTick != run.saveAt || battle.Save(saveFile)) return true;
        std::fprintf(err, "torv-sim: cannot save the game to %s\n", saveFile.c_str());
        return false;
    };
    // A saved game holds the lists queued for its next tick.
    std::size_t next = 0;
    if (run.load.empty())
        Queue_Orders(orders, &next, GameTick + 1);
    else
        while (next < orders.size() && static_cast<u32>(orders[next].executeTick) <= GameTick + 1)
            ++next;
    const bool window = Sim_Window(run);
    if (run.intro) {
        // The keys that skip the movie are the movie's: the ring takes no
        // commands from them while it plays.
        const bool ringOpen = gCommandQueue.IsOpen() != 0;
        gCommandQueue.Close();
        // The battle's clock moves only with its ticks; the movie is paced
        // by real time (on the driven clock it would run through at once).
        const u32 clock = timeGetTime();
        Platform_Clock_Release();
        Play_Movie(Get_Intro_Movie_Name(), -1, -1, 0);
        Platform_Clock_Drive(clock);
        if (ringOpen) gCommandQueue.Open();
    }
    if (run.view) {
        Sim_View_Start();
        Sim_Input_Start();
    }
    std::size_t replayed = 0;
    const std::function<void()> input = [&] {
        if (replaying) {
            Sim_Input_Replay(replay.ticks[replayed++]);
            return;
        }
        InputTick* keep = nullptr;
        if (recording) {
            keep = &record.ticks.emplace_back();
            keep->tick = GameTick;
        }
        Sim_Input_Live(keep);
    };
    for (;;) {
        if (!saved()) return 1;
        if (GameTick >= run.ticks) break;
        if (feed) feed(GameTick + 1);
        battle.Tick(orders, &next, run.view ? input : std::function<void()>());
        print.Line(Sim_Digest_Line(GameTick, Hash_Game_State()));
        if (GameTick == run.pngAt && !Sim_View_Write_Png(pngFile, err)) return 1;
        // A decided battle ends the run, as the frame loop ends the battle.
        if (Game_Over_Result(GameLoopState, &GameResult)) {
            print.Line(Sim_Result_Line(GameLoopState, GameResult));
            break;
        }
        if (window && !Sim_View_Frame()) break;
        if (run.view && !window) Sim_View_Step();
    }
    print.Live_Units();
    if (!print.Finish() || (recording && !Input_Record_File(record).save(recordFile))) {
        std::fprintf(err, "torv-sim: cannot write the input record %s\n", recordFile.c_str());
        return 1;
    }
    return 0;
}
