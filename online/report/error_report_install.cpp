/*
 * Plugs one sender into two hook tables; repeating the call stores the same pointers.
 */
#include "core/shell/fatal_error.h"
#include "netgame/machine/machine_hooks.h"
#include "online/report/error_report.h"

void Install_Error_Report() {
    Fatal_Report_Hooks.sendErrorReport = SendErrorReport;
    Machine_Hooks.sendErrorReport = SendErrorReport;
}
