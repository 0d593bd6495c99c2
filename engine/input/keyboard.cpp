/*
 * Turns buffered key records into key states, modifier flags, one unread last key and calls to
 * bound functions. A read applies its records in order, then recomputes the modifiers and walks
 * the function list. Its batch number, stamped on the keys it changed, tells a fresh press from a
 * held key. Without an input thread, Read_Key, Read_Key_Of and Peek_Key process the records
 * themselves before they answer.
 */
#include "engine/input/keyboard.h"

#include "engine/input/input_memory.h"
#include "engine/input/key_char_table.h"

namespace {

// The right Ctrl and Alt codes are the left ones plus 0x80: 0x1D gives 0x9D and 0x38 gives 0xB8.
constexpr struct {
    u8 key;
    u16 flag;
} kModifierKeys[] = {
    {0x36, MOD_RIGHT_SHIFT}, {0x2A, MOD_LEFT_SHIFT}, {0x9D, MOD_RIGHT_CTRL},
    {0x1D, MOD_LEFT_CTRL},   {0xB8, MOD_RIGHT_ALT},  {0x38, MOD_LEFT_ALT},
    {0x3A, MOD_CAPS_LOCK},   {0x29, MOD_GRAVE},      {0x46, MOD_SCROLL_LOCK},
};

}  // namespace

HVKeyboard::HVKeyboard(i32 bufferSize) : HVInputDevice(bufferSize) {
    for (int i = 0; i < 256; ++i) {
        keys_[i] = 0;
        keyBatch_[i] = 0;
    }
}

HVKeyboard::~HVKeyboard() {
    // The thread calls the key functions: end it before freeing them.
    Stop_Thread();
    Input_Free_List(functions_);
}

i32 HVKeyboard::Create(HINSTANCE instance, HWND window, i32 useThread) {
    switch (Open(instance, window, useThread, GUID_SysKeyboard, c_dfDIKeyboard,
                 DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)) {
        case OpenResult::Failed:
            return 0;
        case OpenResult::NoCooperation:
            return 1;
        case OpenResult::Opened:
            break;
    }
    created_ = 1;
    Activate();
    Read_State();
    return 1;
}

i32 HVKeyboard::Read_State() {
    u8 state[256];
    if (Read_Immediate(sizeof state, state)) {
        for (int i = 0; i < 256; ++i) keys_[i] = state[i];
        Recompute_Modifiers();
        // The snapshot drops any unread key. Keys already held are stamped 0 and the next read
        // with records is batch 1, so they do not count as new presses.
        lastKey_ = 0;
        batch_ = 0;
        for (auto& batch : keyBatch_) batch = 0;
    }
    return 0;
}

i32 HVKeyboard::RegisterFunction(u16 mask, u8 key, KeyFunction function) {
    auto* node = static_cast<KeyFunctionNode*>(Input_New(sizeof(KeyFunctionNode)));
    if (!node) {
        Input_Box("HVKeyboard::RegisterFunction Error 1\n");
        return 0;
    }
    node->mask = mask & 0xFF;
    node->key = key;
    node->function = function;
    // New nodes go to the head, so the latest registration is called first. The node is filled in
    // before it is stored, because the input thread may walk the list at any time.
    node->next = functions_.load();
    functions_.store(node);
    return 1;
}

u8 HVKeyboard::Key_State(u32 scanCode) const {
    return scanCode < 256 ? keys_[scanCode].load() : 0;
}

void HVKeyboard::Recompute_Modifiers() {
    u16 flags = 0;
    for (const auto& modifier : kModifierKeys)
        if (keys_[modifier.key]) flags |= modifier.flag;
    modifiers_ = flags;
}

// A plain key (mask 0) fires once, in the read that brought its own event; a
// combination fires on every read while its key and exactly its modifiers
// are down; an any-key function on every read while the last key is down.
void HVKeyboard::Call_Functions() {
    for (KeyFunctionNode* node = functions_.load(); node; node = node->next) {
        // One copy serves both tests, since a reader on another thread may clear lastKey_ in
        // between.
        u16 last = lastKey_;
        if (last != 0 && Key_State(last) != 0 && node->mask == KEY_MASK_ANY) {
            node->function();
        } else if (keys_[node->key] != 0 && node->mask == modifiers_) {
            if (node->mask != 0 || keyBatch_[node->key] == batch_) node->function();
        }
    }
}

i32 HVKeyboard::Process_Buffered_Data() {
    if (!Read_Buffered(0) || recordsRead_ == 0) return 0;
    batch_ = static_cast<u16>(batch_ + 1);
    for (i32 i = 0; i < recordsRead_; ++i) {
        const DIDEVICEOBJECTDATA& record = records_[i];
        u16 scanCode = static_cast<u16>(record.dwOfs & 0xFFFF);
        // A key pressed and released within one read (a quick tap on a busy
        // machine) still fires: its functions run before its release, and
        // the keys of that run do not fire again in this read.
        if (record.dwData == 0 && scanCode < 256 && keys_[scanCode] != 0 &&
            keyBatch_[scanCode] == batch_) {
            // Earlier records of this read may have changed a modifier, so the flags are brought
            // up to date first. Example: in batch 5 a key goes down and up. Its functions run here
            // while it still counts as down, then batch_ becomes 6, and other plain keys stamped 5
            // stay silent in the final run.
            Recompute_Modifiers();
            Call_Functions();
            batch_ = static_cast<u16>(batch_ + 1);
        }
        // Only presses set the last key, so a tapped key can still be read after its release.
        if (record.dwData != 0) lastKey_ = scanCode;
        if (scanCode < 256) {
            keys_[scanCode] = static_cast<u8>(record.dwData & 0xFF);
            keyBatch_[scanCode] = batch_.load();
        }
    }
    Recompute_Modifiers();
    Call_Functions();
    return 1;
}

u32 HVKeyboard::Scan_To_Char(u32 scanCode) const {
    int low = 0;
    int high = KEY_CHAR_ROWS - 1;
    // Binary search, which needs the rows in ascending scan code order. The 80 rows take at most 7
    // probes, the first at row 39.
    while (low <= high) {
        int middle = (low + high) / 2;
        const KeyCharRow& row = KeyCharTable[middle];
        if (row.scanCode == scanCode) {
            bool shift = keys_[0x2A] != 0 || keys_[0x36] != 0;
            return shift ? row.shifted : row.plain;
        }
        if (row.scanCode < scanCode) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return 0;
}

u32 HVKeyboard::Read_Key(u16* out) {
    if (!Has_Thread()) Process_Buffered_Data();
    // Fetching and clearing in one step keeps a key that the input thread stores meanwhile from
    // being lost.
    u16 last = lastKey_.exchange(0);
    if (out) *out = last;
    return Scan_To_Char(last);
}

u32 HVKeyboard::Read_Key_Of(u16 scanCode) {
    if (!Has_Thread()) Process_Buffered_Data();
    u16 expected = scanCode;
    // Clears the last key only if it is still this one. With 0x1F stored and 0x1E asked for, 0x1F
    // stays unread.
    lastKey_.compare_exchange_strong(expected, 0);
    return Scan_To_Char(scanCode);
}

u32 HVKeyboard::Peek_Key(u16* out) {
    if (!Has_Thread()) Process_Buffered_Data();
    u16 last = lastKey_;
    if (out) *out = last;
    return Scan_To_Char(last);
}

i32 HVKeyboard::Is_Idle() {
    return Nothing_Pending() && lastKey_ == 0 ? 1 : 0;
}
