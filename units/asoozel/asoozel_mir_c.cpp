#include "core/instance/instance_table.h"
#include "units/asoozel/asoozel_mir_b.h"

namespace {

constexpr i32 MOTHERSHIP_REF = 0;
constexpr u32 MOTHERSHIP_SET_SITE = 42653743;
constexpr u32 MOTHERSHIP_GONE_SITE = 22346666;

}  // namespace

i32 AsoozelMirC::SetMothership(i32 index) {
    auto* m = dynamic_cast<AsoozelMirB*>(Saved_Instance(index));
    if (mothership || !m) return 0;
    mothership = m;
    m->AddRef(MOTHERSHIP_REF, MOTHERSHIP_SET_SITE);
    return 1;
}

i32 AsoozelMirC::MothershipGone() {
    if (!mothership) return 0;
    mothership->Release(MOTHERSHIP_REF, MOTHERSHIP_GONE_SITE);
    mothership = nullptr;
    return 1;
}
