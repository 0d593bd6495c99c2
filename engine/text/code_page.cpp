#include "engine/text/font.h"
#include "platform/codepage.h"

namespace {

// The OEM code page until the game sets its own.
i32 Code_Page = static_cast<i32>(GetOEMCP());

}  // namespace

void Set_Code_Page(i32 codePage) {
    Code_Page = codePage;
}

i32 Get_Code_Page() {
    return Code_Page;
}
