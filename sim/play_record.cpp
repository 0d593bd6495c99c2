/*
 * Records what a run takes from outside (clock, keys, messages, popped commands) together with the
 * screens it starts and a digest of each tick, or feeds such a record back and reports where the
 * run departs from it. The same handlers serve both directions: g_recorder being set makes them
 * store, otherwise they take from g_replayer. Play_Record_Start picks the direction from the
 * environment, and Play_Record_Finish checks what the replay left over or writes the record.
 */
#include "sim/play_record.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "control/command/command_queue.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/input/mouse_status.h"
#include "platform/seam.h"
#include "sim/sim_state_hash.h"
#include "ui/panel/panel_manager.h"

namespace {

// The arrays are indexed by the kind's own value, hence the last kind plus one.
constexpr std::size_t KINDS = PLAY_LAST_KIND + 1;

// What the game took, as runs of equal answers; a run is kept once a
// different answer of its kind ends it (or the recording does).
struct Recorder {
    InputRecord record;
    std::array<PlayEvent, KINDS> open{};
    std::array<bool, KINDS> opened{};

    // Clock answers 5, 5, 5, 7 leave an open run of 5 with count 3; the 7 then pushes that run to
    // the record and opens its own with count 1. A run whose count has reached UINT32_MAX is ended
    // too, so the count cannot wrap.
    void Answer(const PlayEvent& e) {
        PlayEvent& run = open[e.kind];
        if (opened[e.kind] && Same_Play_Answer(run, e) && run.count < UINT32_MAX) {
            ++run.count;
            return;
        }
        if (opened[e.kind]) record.events.push_back(run);
        run = e;
        run.count = 1;
        opened[e.kind] = true;
    }
    void Event(const PlayEvent& e) { record.events.push_back(e); }
    // Open runs are not in the record yet, so this must come before it is read. They are added in
    // order of kind, not of time, which does no harm: the Replayer keeps order only within a kind.
    void Close_Runs() {
        for (std::size_t k = 0; k < KINDS; ++k)
            if (opened[k]) record.events.push_back(open[k]);
        opened.fill(false);
    }
};

// The record's events by kind, each kind taken in its order.
struct Replayer {
    std::array<std::vector<PlayEvent>, KINDS> queues;
    std::array<std::size_t, KINDS> next{};
    std::array<u32, KINDS> taken{};  // of the current run

    explicit Replayer(const InputRecord& record) {
        for (const PlayEvent& e : record.events) queues[e.kind].push_back(e);
    }
    // The next answer of the kind, null past the record's end.
    const PlayEvent* Take(u8 kind) {
        if (next[kind] >= queues[kind].size()) return nullptr;
        const PlayEvent& e = queues[kind][next[kind]];
        // A run stays in front until its answers are used up: with count 3, two calls raise taken
        // to 1 and 2, and the third moves on and clears it. Any other event is used up by one
        // call.
        if (!Play_Event_Is_Run(kind) || ++taken[kind] == e.count) {
            ++next[kind];
            taken[kind] = 0;
        }
        return &e;
    }
    // What is left of the kind: events, or answers of a run's kind.
    u64 Left(u8 kind) const {
        u64 left = 0;
        // Runs of 3 and 4 with one answer already taken leave 3 + 4 - 1 = 6. For kinds that are
        // not runs, taken stays 0.
        for (std::size_t k = next[kind]; k < queues[kind].size(); ++k)
            left += Play_Event_Is_Run(kind) ? queues[kind][k].count : 1;
        return left - taken[kind];
    }
};

std::FILE* g_err = stderr;
std::unique_ptr<Recorder> g_recorder;
std::unique_ptr<Replayer> g_replayer;
std::string g_recordPath;
// Tells the exit handler that Play_Record_Finish has already dealt with the record.
bool g_finished = false;
ShellHookFn g_startPanel = nullptr;
ShellHookFn g_tickDone = nullptr;
// Screens and digests seen since Hook_In; they serve only to number them in the messages.
u32 g_screens = 0;
u32 g_digests = 0;

// Returns only when a Play_Replay_Differs callback is set, so callers must be able to carry on
// after it. Otherwise the process ends here: _Exit runs no exit handlers, so the open streams are
// flushed first.
void Differ(const std::string& what) {
    if (Play_Replay_Differs) {
        Play_Replay_Differs(what);
        return;
    }
    std::fprintf(g_err, "torv: the replay differs from its record: %s\n", what.c_str());
    std::fflush(nullptr);
    std::_Exit(PLAY_REPLAY_DIFFERS);
}

// The record's next answer of the kind; null (the difference reported)
// past its end.
const PlayEvent* Take(u8 kind) {
    const PlayEvent* e = g_replayer->Take(kind);
    if (!e) Differ("the run takes a " + Play_Event_Name(kind) + " past the record's end");
    return e;
}

u8 Kind_Of(SeamKind kind) {
    switch (kind) {
        case SeamKind::Clock:
            return PLAY_CLOCK;
        case SeamKind::KeyDown:
            return PLAY_KEY_DOWN;
        case SeamKind::KeyInput:
            return PLAY_KEY_INPUT;
        case SeamKind::KeyRead:
            return PLAY_KEY_READ;
        case SeamKind::KeyPeek:
            return PLAY_KEY_PEEK;
        case SeamKind::Modifiers:
            return PLAY_MODIFIERS;
        case SeamKind::Message:
            return PLAY_MESSAGE;
        case SeamKind::SoundOutput:
            return PLAY_SOUND_OUTPUT;
    }
    return PLAY_CLOCK;
}

// When recording, v holds the live answer and is only copied. In a replay its answer is
// overwritten from the record; past the record's end, if Differ returns, v stays as it came.
void Seam(SeamKind kind, SeamValue* v) {
    PlayEvent e;
    e.kind = Kind_Of(kind);
    if (e.kind == PLAY_KEY_DOWN || e.kind == PLAY_MESSAGE) e.question = v->question;
    e.value = v->value;
    e.extra = v->extra;
    e.wParam = v->wParam;
    e.lParam = v->lParam;
    if (g_recorder) {
        g_recorder->Answer(e);
        return;
    }
    const PlayEvent* r = Take(e.kind);
    if (!r) return;
    if (e.kind == PLAY_KEY_DOWN && r->question != e.question)
        Differ("the run asks whether key " + std::to_string(e.question) +
               " is held where the record asks about key " + std::to_string(r->question));
    v->value = r->value;
    v->extra = r->extra;
    // For a message the question is part of the answer and is handed back with it; for a held key
    // it is what the caller asked, so it was only compared above.
    if (e.kind == PLAY_MESSAGE) {
        v->question = r->question;
        v->wParam = r->wParam;
        v->lParam = r->lParam;
    }
}

// Each pop with the pointer it saw: the direct readers of the pointer see
// in a replay what they saw in the run.
UserCmd* Pop_Seam(UserCmd* live, UserCmd* slot) {
    // Pops that find no command are recorded as well, since the pointer they saw counts too. In a
    // replay the live command is ignored while the record lasts, and the recorded one is returned
    // through the caller's slot.
    if (!Platform_Seam_Active()) return live;
    if (g_recorder) {
        PlayEvent e;
        e.kind = PLAY_POP;
        e.pointerX = static_cast<i16>(MouseStatus.x.load());
        e.pointerY = static_cast<i16>(MouseStatus.y.load());
        e.buttons = MouseStatus.buttons.load();
        e.cursorShown = MouseStatus.shown.load() ? 1 : 0;
        e.popped = live ? 1 : 0;
        if (live) e.command = *live;
        g_recorder->Answer(e);
        return live;
    }
    const PlayEvent* r = Take(PLAY_POP);
    if (!r) return live;
    // The pointer is restored before the test for a command, so an empty pop sets it too. A
    // coordinate of -1 is stored as 65535, which the i16 cast used when recording turns back into
    // -1.
    MouseStatus.x.store(static_cast<u16>(r->pointerX));
    MouseStatus.y.store(static_cast<u16>(r->pointerY));
    MouseStatus.buttons.store(r->buttons);
    MouseStatus.shown.store(r->cursorShown);
    if (!r->popped) return nullptr;
    *slot = r->command;
    return slot;
}

std::string Nth(u32 n) {
    return "number " + std::to_string(n);
}

// The screen that started (the manager may put the error box in its place).
i32 Start_Panel(i32 id) {
    // The saved hook runs first, because only afterwards does currentId tell which screen came up.
    // A zero result is neither recorded nor compared.
    const i32 r = Run_Hook(g_startPanel, id);
    if (!r || !Platform_Seam_Active()) return r;
    PlayEvent e;
    e.kind = PLAY_SCREEN;
    e.screen = PanelManager.currentId;
    ++g_screens;
    if (g_recorder) {
        g_recorder->Event(e);
        return r;
    }
    // Asks the replayer directly rather than through Take, so that the message can name the screen
    // that was one too many.
    const PlayEvent* want = g_replayer->Take(PLAY_SCREEN);
    if (!want)
        Differ("screen " + std::to_string(e.screen) + " started after the record's last screen");
    else if (want->screen != e.screen)
        Differ("screen " + std::to_string(e.screen) + " started where the record has screen " +
               std::to_string(want->screen) + " (the record's screen " + Nth(g_screens) + ")");
    return r;
}

std::string Digest_Text(u32 tick, u64 digest) {
    // The longest text is 5 + 10 + 8 + 16 = 39 characters and its ending zero, so it fits.
    char text[48];
    std::snprintf(text, sizeof text, "tick %u digest %016llx", tick,
                  static_cast<unsigned long long>(digest));
    return text;
}

i32 Tick_Done(i32 arg) {
    // The saved hook runs before the hash is taken, so whatever it changes in the state is part of
    // the digest.
    const i32 r = Run_Hook(g_tickDone, arg);
    if (!Platform_Seam_Active()) return r;
    PlayEvent e;
    e.kind = PLAY_DIGEST;
    e.tick = GameTick;
    e.digest = Hash_Game_State();
    ++g_digests;
    if (g_recorder) {
        g_recorder->Event(e);
        return r;
    }
    const PlayEvent* want = g_replayer->Take(PLAY_DIGEST);
    if (!want)
        Differ(Digest_Text(e.tick, e.digest) + " came after the record's last tick");
    else if (want->tick != e.tick || want->digest != e.digest)
        Differ(Digest_Text(e.tick, e.digest) + " where the record has " +
               Digest_Text(want->tick, want->digest) + " (its digest " + Nth(g_digests) + ")");
    return r;
}

// The old hooks are saved before they are replaced, since Start_Panel and Tick_Done call on
// through them. The recorder or replayer must already be set, because the seam's handlers use it
// as soon as they are installed.
void Hook_In(bool replaying) {
    g_screens = 0;
    g_digests = 0;
    g_startPanel = Shell_Hooks.PanelManagerStartPanel;
    g_tickDone = Shell_Hooks.Battle_Tick_Done;
    Shell_Hooks.PanelManagerStartPanel = Start_Panel;
    Shell_Hooks.Battle_Tick_Done = Tick_Done;
    Command_Pop_Seam = Pop_Seam;
    Platform_Seam_Install(Seam, replaying);
}

// A shell hook is put back only where ours is still in the slot. If another was laid over it, that
// one stays, and ours goes on forwarding to the saved hook.
void Hook_Out() {
    Platform_Seam_Install(nullptr, false);
    Command_Pop_Seam = nullptr;
    if (Shell_Hooks.PanelManagerStartPanel == Start_Panel)
        Shell_Hooks.PanelManagerStartPanel = g_startPanel;
    if (Shell_Hooks.Battle_Tick_Done == Tick_Done) Shell_Hooks.Battle_Tick_Done = g_tickDone;
}

bool Write_Record(std::FILE* err) {
    // Having no recorder or no path counts as success. Play_Record_Stop gives up the recorder, so
    // a second call ends here and does not write again.
    if (!g_recorder || g_recordPath.empty()) return true;
    const InputRecord record = Play_Record_Stop();
    if (Input_Record_File(record).save(g_recordPath)) return true;
    std::fprintf(err, "torv: cannot write the record %s\n", g_recordPath.c_str());
    return false;
}

// A game that ends through exit() keeps its record all the same.
void Write_At_Exit() {
    if (!g_finished) Write_Record(g_err);
}

}  // namespace

PlayDifferFn Play_Replay_Differs = nullptr;

void Play_Record_Begin(std::FILE* err) {
    // Kept for Differ and the exit handler, so the stream must stay open as long as they may run.
    g_err = err;
    g_replayer.reset();
    g_recorder = std::make_unique<Recorder>();
    g_recorder->record.version = PLAY_RECORD_VERSION;
    Hook_In(false);
}

void Play_Replay_Begin(InputRecord record, std::FILE* err) {
    g_err = err;
    g_recorder.reset();
    g_replayer = std::make_unique<Replayer>(record);
    Hook_In(true);
}

int Play_Replay_Check_End(std::FILE* err) {
    if (!g_replayer) return 0;
    // What the record's run did next, where it did more.
    const PlayEvent* screen = g_replayer->Take(PLAY_SCREEN);
    const PlayEvent* digest = g_replayer->Take(PLAY_DIGEST);
    // A missing screen is named before a missing tick. If the run started 4 screens, the message
    // speaks of number 5.
    if (screen || digest) {
        std::fprintf(err, "torv: the replay differs from its record: the run ended before %s\n",
                     screen ? ("the record's screen " + std::to_string(screen->screen) +
                               " (its screen " + Nth(g_screens + 1) + ")")
                                  .c_str()
                            : Digest_Text(digest->tick, digest->digest).c_str());
        return PLAY_REPLAY_DIFFERS;
    }
    // Screens and digests are used up at this point, so what remains are answers the run never
    // asked for; the first kind with any left is reported.
    for (u8 kind = PLAY_FIRST_KIND; kind <= PLAY_LAST_KIND; ++kind) {
        const u64 left = g_replayer->Left(kind);
        if (left == 0) continue;
        std::fprintf(err,
                     "torv: the replay differs from its record: the run ended with %llu %s%s of "
                     "the record left\n",
                     static_cast<unsigned long long>(left), Play_Event_Name(kind).c_str(),
                     left == 1 ? "" : "s");
        return PLAY_REPLAY_DIFFERS;
    }
    return 0;
}

InputRecord Play_Record_Stop() {
    // The hooks come out before the recorder and replayer are freed, as the handlers dereference
    // them. After a replay the returned record is a fresh one without the replayed events.
    Hook_Out();
    InputRecord record;
    if (g_recorder) {
        g_recorder->Close_Runs();
        record = std::move(g_recorder->record);
    }
    g_recorder.reset();
    g_replayer.reset();
    return record;
}

bool Play_Record_Start(std::FILE* err) {
    const char* record = std::getenv("TORV_RECORD");
    const char* replay = std::getenv("TORV_REPLAY");
    // A variable that is set but empty counts as not set, here and below.
    if (record && *record && replay && *replay) {
        std::fprintf(err, "torv: TORV_RECORD and TORV_REPLAY cannot both be set\n");
        return false;
    }
    if (record && *record) {
        std::error_code ec;
        // Made absolute now, so that a later change of the working directory does not move the
        // record.
        g_recordPath = std::filesystem::absolute(record, ec).string();
        // Saving an empty file at once shows a path that cannot be written before the game is
        // played rather than after.
        if (ec || !ByteWriter().save(g_recordPath)) {
            std::fprintf(err, "torv: cannot write the record %s\n", record);
            return false;
        }
        Play_Record_Begin(err);
        std::atexit(Write_At_Exit);
        return true;
    }
    if (!replay || !*replay) return true;
    InputRecord loaded;
    std::string error;
    if (!Load_Input_Record(replay, &loaded, &error)) {
        std::fprintf(err, "torv: %s\n", error.c_str());
        return false;
    }
    if (loaded.version != PLAY_RECORD_VERSION) {
        std::fprintf(err, "torv: %s is a record of torv-sim (replay it with torv-sim --replay)\n",
                     replay);
        return false;
    }
    // The replay's picture is nobody's: no window.
    setenv("TORV_BACKEND", "headless", 1);
    Play_Replay_Begin(std::move(loaded), err);
    return true;
}

int Play_Record_Finish(int code, std::FILE* err) {
    g_finished = true;
    if (g_replayer) {
        // The check reads the replayer that Play_Record_Stop frees, so it comes first. A
        // difference replaces the game's own exit code.
        const int end = Play_Replay_Check_End(err);
        Play_Record_Stop();
        return end ? end : code;
    }
    // A record that cannot be written turns the exit code into 1; with nothing to write, the code
    // passes through.
    return Write_Record(err) ? code : 1;
}
