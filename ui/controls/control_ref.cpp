/*
 * Gives each control a fresh serial at construction and keeps it by address until destruction.
 * References copy the serial, so a new control at a reused address is told apart.
 */
#include "ui/controls/control_ref.h"

#include <unordered_map>

namespace {

u64 nextSerial = 1;
// Looked up only, never walked: its order does not matter.
std::unordered_map<const Control*, u64>& Live() {
    static std::unordered_map<const Control*, u64> live;
    return live;
}

}  // namespace

void Control_Register(Control* c) {
    Live()[c] = nextSerial++;
}

void Control_Unregister(Control* c) {
    Live().erase(c);
}

ControlRef::ControlRef(Control* c) : control(c) {
    const auto it = Live().find(c);
    // Numbering starts at 1, so 0 marks a control that was not live.
    serial = it == Live().end() ? 0 : it->second;
}

bool ControlRef::Alive() const {
    if (control == nullptr || serial == 0) return false;
    const auto it = Live().find(control);
    return it != Live().end() && it->second == serial;
}
