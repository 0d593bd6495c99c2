/*
 * Builds the list of effect sounds from fixed names and id formulas, on the first call of
 * Sound_Table. LoadSoundList walks the rows and puts each file it can load into the slot of the
 * row's id. The formulas must agree with those that compute ids for playing, in GetHitSound and
 * the unit voices.
 */
#include "audio/sound/sound_table.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The position in each list is the number GetHitSound is given, so the order of the codes must not
// change.
constexpr const char* HIT_MATERIAL_CODES[4] = {"An", "Mt", "St", "Tr"};
constexpr const char* HIT_KIND_CODES[6] = {"Bd", "Mt", "Fr", "El", "Bm", "Lq"};
constexpr const char* STATUS_NAMES[19] = {
    "iChamed0", "iStealth", "iInvulne", "iImmobil", "iProtect", "iConfuse", "iRune000",
    "iCursed0", "iBubbled", "iShocked", "iHasted0", "iInfecte", "iWebbed0", "iVampire",
    "iShared0", "iIced000", "iSilence", "iDisable", "iReflect"};

// The system sounds: ids 1..17 but 4 and 5; id 6 has three rows.
struct NamedRow {
    i32 id;
    const char* name;
};
constexpr NamedRow SYSTEM_ROWS[] = {
    {1, "sbdwn000"},  {2, "sbdwn001"},  {3, "sbdwn002"},  {6, "sbdwni02"},  {6, "sbdwni02"},
    {6, "sbdwni02"},  {7, "sbovr000"},  {8, "sbovr001"},  {9, "sbovr002"},  {10, "sscrnc00"},
    {11, "sscrnc01"}, {12, "sscrnc02"}, {13, "scntd000"}, {14, "scntd001"}, {15, "scntd002"},
    {16, "sscore00"}, {17, "sscoree0"}};

void Add(std::vector<SoundRow>* rows, i32 id, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

void Add(std::vector<SoundRow>* rows, i32 id, const char* format, ...) {
    SoundRow r{id, {}};
    // At most 23 characters are kept, so with ".wav" and the terminator a name needs 28 of the
    // row's 30 bytes.
    char base[24];
    va_list args;
    va_start(args, format);
    std::vsnprintf(base, sizeof base, format, args);
    va_end(args);
    std::snprintf(r.name, sizeof r.name, "%s.wav", base);
    rows->push_back(r);
}

std::vector<SoundRow> Build() {
    std::vector<SoundRow> rows;
    for (const NamedRow& r : SYSTEM_ROWS) Add(&rows, r.id, "%s", r.name);
    // The interface and game-event sounds are named by their ids.
    for (i32 id = 101; id <= 191; ++id) Add(&rows, id, "g%03d0000", id);
    for (i32 id = 401; id <= 481; ++id) Add(&rows, id, "e%03d0000", id);
    for (i32 k = 0; k < 6; ++k)
        for (i32 m = 0; m < 4; ++m)
            Add(&rows, SOUND_HIT_FIRST + m + 10 * k, "i%s_%s00", HIT_MATERIAL_CODES[m], HIT_KIND_CODES[k]);
    for (i32 k = 0; k < 19; ++k) Add(&rows, SOUND_STATUS_FIRST + k, "%s", STATUS_NAMES[k]);
    for (i32 id = 901; id <= 936; ++id) Add(&rows, id, "anima%03d", id - 900);
    // Rows start at 1, so a unit's five sounds share their last three digits: row 7 has 1007,
    // 2007, 3007, 4007 and 5007.
    for (i32 u = 1; u <= SOUND_UNIT_ROWS; ++u) {
        Add(&rows, SOUND_SELECT_VOICE_1 + u, "u%03ds000", u);
        Add(&rows, SOUND_SELECT_VOICE_2 + u, "u%03ds001", u);
        Add(&rows, SOUND_ORDER_VOICE_1 + u, "u%03dc000", u);
        Add(&rows, SOUND_ORDER_VOICE_2 + u, "u%03dc001", u);
        Add(&rows, SOUND_DEATH + u, "u%03dd000", u);
    }
    // Weapon 12 with k = 3 gives 10123, w012f003, and 20123, w012e003. The highest id is 25469,
    // which must stay below SOUND_SLOTS.
    for (i32 w = 1; w <= SOUND_WEAPON_ROWS; ++w)
        for (i32 k = 0; k < SOUND_KINDS_PER_WEAPON; ++k) {
            Add(&rows, SOUND_WEAPON_FIRE + 10 * w + k, "w%03df%03d", w, k);
            Add(&rows, SOUND_WEAPON_IMPACT + 10 * w + k, "w%03de%03d", w, k);
        }
    return rows;
}

}  // namespace

const std::vector<SoundRow>& Sound_Table() {
    static const std::vector<SoundRow> rows = Build();
    return rows;
}
