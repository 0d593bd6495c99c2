// Where error-report datagrams go: the endpoint the online service names
// during its version check, else the installation's own report address.
// Other threads (the network threads, the fatal path) read the endpoint
// while the front end sets it; neither value is game state.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <optional>

#include "platform/types.h"

constexpr u16 ERROR_REPORT_START_PORT = 6112;
// The installation setting that holds the report address in use while the
// service has named none: a dotted IPv4 text under the installation key.
constexpr const char REPORT_SERVER_VALUE[] = "ReportServer";

// IPv4 address in network byte order, as the service sends it; 0 = none set.
extern std::atomic<u32> Error_Report_Address;
// UDP port in host byte order.
extern std::atomic<u16> Error_Report_Port;

// Stores both values unchanged.
void SetErrorReportServer(u32 address, u16 port);

// The installation's report address in network byte order; none when the
// setting is missing, empty, unreadable or no dotted IPv4 address.
std::optional<u32> ErrorReport_SettingAddress();

// The destination of the next report, read at each send: the report address
// when one is set, else the setting's; the port in network byte order. None
// when neither names an address.
std::optional<sockaddr_in> ErrorReport_Destination();
