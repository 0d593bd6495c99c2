/*
 * Keeps the report endpoint in two atomics, each stored separately, address before port.
 */
#include "audio/report/error_report_server.h"

std::atomic<u32> Error_Report_Address{0};
std::atomic<u16> Error_Report_Port{ERROR_REPORT_START_PORT};

void SetErrorReportServer(u32 address, u16 port) {
    Error_Report_Address.store(address);
    Error_Report_Port.store(port);
}
