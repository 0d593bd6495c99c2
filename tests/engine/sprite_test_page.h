// An 800x600 page of 16-bit pixels with guard zones before and after it,
// served to the sprite draw functions through the driver table's lock
// entries, so that a test or a fuzzer can see every byte written outside it.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/display/display_state.h"
#include "platform/types.h"

namespace sprite_test {

class GuardedPage {
  public:
    static constexpr i32 WIDTH = 800;
    static constexpr i32 HEIGHT = 600;
    static constexpr std::size_t GUARD = 8192;  // pixels on each side
    static constexpr u16 GUARD_VALUE = 0xA5C3;

    GuardedPage() : memory_(GUARD * 2 + std::size_t{WIDTH} * HEIGHT, GUARD_VALUE) {
        current_ = this;
        savedTable_ = Page_Table;
        savedLock_ = Driver_Table.Drv_Lock_Page;
        savedUnlock_ = Driver_Table.Drv_Unlock_Page;
        Page_Table = table_;
        Driver_Table.Drv_Lock_Page = Lock;
        Driver_Table.Drv_Unlock_Page = Unlock;
        Screen_Width = WIDTH;
        Screen_Height = HEIGHT;
    }
    ~GuardedPage() {
        Page_Table = savedTable_;
        Driver_Table.Drv_Lock_Page = savedLock_;
        Driver_Table.Drv_Unlock_Page = savedUnlock_;
        Screen_Width = 0;
        Screen_Height = 0;
        current_ = nullptr;
    }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;

    u16* pixels() { return memory_.data() + GUARD; }
    u16& at(i32 x, i32 y) { return pixels()[static_cast<std::size_t>(y) * WIDTH + x]; }
    std::vector<u16> copy() { return {pixels(), pixels() + std::size_t{WIDTH} * HEIGHT}; }
    void load(const std::vector<u16>& from) { std::copy(from.begin(), from.end(), pixels()); }

    bool guards_intact() const {
        auto clean = [](u16 v) { return v == GUARD_VALUE; };
        const std::size_t after = GUARD + std::size_t{WIDTH} * HEIGHT;
        return std::all_of(memory_.begin(), memory_.begin() + GUARD, clean) &&
               std::all_of(memory_.begin() + after, memory_.end(), clean);
    }

    bool failLock = false;
    int locks = 0;
    int unlocks = 0;

  private:
    // Every page number shows the same memory; only the low 16 bits of a
    // page argument select the page.
    static i32 Lock(i32 page, i32* pitch) {
        GuardedPage* p = current_;
        if (p->failLock) return 0;
        ++p->locks;
        p->table_[page & 1] = reinterpret_cast<u8*>(p->pixels());
        Page_Pitch = WIDTH * 2;
        *pitch = Page_Pitch;
        return 1;
    }
    static i32 Unlock(i32 page) {
        ++current_->unlocks;
        current_->table_[page & 1] = nullptr;
        return 0;
    }

    static inline GuardedPage* current_ = nullptr;
    std::vector<u16> memory_;
    u8* table_[2] = {};
    u8** savedTable_;
    i32 (*savedLock_)(i32, i32*);
    i32 (*savedUnlock_)(i32);
};

}  // namespace sprite_test
