/*
 * Hands the database's text rows to the table loaders and gives the repaint layers and the units
 * the message lookup.
 */
#include "control/text/text_install.h"

#include "control/repaint/repaint_layers.h"
#include "control/text/text_tables.h"
#include "core/defs/data_hooks.h"
#include "units/unit/unit_ops_hooks.h"

void Install_Text_Tables() {
    DataLoadHooks& h = Data_Load_Hooks;
    // The leading id is dropped, because AddUnitName reads it from the row.
    h.addUnitName = [](i32, const u8* row, i32 size) { return AddUnitName(row, size); };
    // Here the row number is kept and the id dropped.
    h.addResearchName = [](i32 n, i32, const u8* row, i32 size) {
        return AddResearchName(n, row, size);
    };
    h.addResearchName2 = [](i32 n, i32, const u8* row, i32 size) {
        return AddResearchName2(n, row, size);
    };
    h.addErrorMsgList = [](i32 n, i32, const u8* row, i32 size) {
        return AddErrorMsgList(n, row, size);
    };
    Repaint_Layers.GetErrorMsg = GetErrorMsg;
    Unit_Ops_Hooks.getErrorMsg = GetErrorMsg;
}
