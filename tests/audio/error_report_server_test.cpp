/*
 * Checks where error reports go: to the address and port of the last service check, or to the
 * address in the registry when that check named address 0. The table test writes a setting,
 * replays checks through SetErrorReportServer and compares the socket address that
 * ErrorReport_Destination resolves. Further tests cover the rereading of the setting, the start
 * values, a real datagram over loopback, and one thread setting while another resolves. Addresses
 * stay in network byte order throughout, while ports are in host order until the destination is
 * resolved.
 */
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/winsock.h"
#include "tests/audio/error_report_fixture.h"

namespace {

// The setting as a test writes it: none, a text, or raw bytes of a type.
struct ReportSetting {
    // KEY_ONLY makes the installation key but no value in it. TEXT is written as REG_SZ with a
    // terminator added, RAW with exactly the given type and bytes.
    enum Kind { NONE, KEY_ONLY, TEXT, RAW } kind = NONE;
    std::string text;
    DWORD type = REG_SZ;
};
ReportSetting No_Setting() {
    return {};
}
ReportSetting Setting_Text(const std::string& text) {
    return {ReportSetting::TEXT, text};
}

// What the destination must be: its four address bytes and its port in host
// order; empty for none.
struct ReportWant {
    // While this is false the address and port are not compared.
    bool some = false;
    std::array<u8, 4> address{};
    u16 port = 0;
};
ReportWant Want(u8 a, u8 b, u8 c, u8 d, u16 port) {
    return {true, {a, b, c, d}, port};
}
const ReportWant WANT_NONE{};

struct EndpointCase {
    const char* name;
    ReportSetting setting;
    // An address of 0 means the check named none, and the setting supplies it; the port counts
    // either way.
    std::vector<std::pair<u32, u16>> checks;  // SetErrorReportServer calls, in order
    ReportWant want;
};

// Both lie in ranges reserved for documentation. They are only compared, never sent to.
const u32 SERVICE_A = Report_Address(198, 51, 100, 7);
const u32 SERVICE_B = Report_Address(203, 0, 113, 200);

}  // namespace

using ErrorReportEndpoint = ErrorReportTest;

TEST_F(ErrorReportEndpoint, DestinationFollowsChecksAndTheSetting) {
    // The cases cover how checks and the setting combine, settings that give no destination
    // because they are not exactly one usable IPv4 address, and registry values of other types or
    // without a terminator.
    const EndpointCase cases[] = {
        {"before any check: the setting, port 6112",
         Setting_Text("192.0.2.10"),
         {},
         Want(192, 0, 2, 10, 6112)},
        {"a check names A and P",
         Setting_Text("192.0.2.10"),
         {{SERVICE_A, 7000}},
         Want(198, 51, 100, 7, 7000)},
        {"a second check replaces both",
         Setting_Text("192.0.2.10"),
         {{SERVICE_A, 7000}, {SERVICE_B, 443}},
         Want(203, 0, 113, 200, 443)},
        {"address 0 keeps the setting, its port replaces",
         Setting_Text("192.0.2.10"),
         {{0, 7200}},
         Want(192, 0, 2, 10, 7200)},
        {"address 0 after an address goes back to the setting",
         Setting_Text("192.0.2.10"),
         {{SERVICE_A, 7000}, {0, 7300}},
         Want(192, 0, 2, 10, 7300)},
        {"a port with both bytes set goes out high byte first",
         Setting_Text("192.0.2.10"),
         {{SERVICE_A, 0x1234}},
         Want(198, 51, 100, 7, 0x1234)},
        {"no setting and no address", No_Setting(), {}, WANT_NONE},
        {"the key without the setting", {ReportSetting::KEY_ONLY}, {{0, 7000}}, WANT_NONE},
        {"no setting, a check's address",
         No_Setting(),
         {{SERVICE_A, 7000}},
         Want(198, 51, 100, 7, 7000)},
        {"an empty setting", Setting_Text(""), {}, WANT_NONE},
        {"a host name", Setting_Text("reports.example"), {}, WANT_NONE},
        {"three parts", Setting_Text("192.0.2"), {}, WANT_NONE},
        {"a part above 255", Setting_Text("192.0.2.256"), {}, WANT_NONE},
        {"a space before it", Setting_Text(" 192.0.2.10"), {}, WANT_NONE},
        {"a port in the text", Setting_Text("192.0.2.10:80"), {}, WANT_NONE},
        {"the any address", Setting_Text("0.0.0.0"), {}, WANT_NONE},
        {"an IPv6 address", Setting_Text("::1"), {}, WANT_NONE},
        {"longer than an address can be",
         Setting_Text("192.0.2.10" + std::string(40, ' ')),
         {},
         WANT_NONE},
        {"a number, not a text",
         {ReportSetting::RAW, std::string("\x0a\x02\x00\xc0", 4), REG_DWORD},
         {},
         WANT_NONE},
        {"a text without its terminator",
         {ReportSetting::RAW, "192.0.2.10", REG_SZ},
         {},
         Want(192, 0, 2, 10, 6112)},
        {"an expandable text",
         {ReportSetting::RAW, std::string("192.0.2.11", 11), REG_EXPAND_SZ},
         {},
         Want(192, 0, 2, 11, 6112)},
        {"a check's address needs no setting even when the setting is bad",
         Setting_Text("nowhere"),
         {{SERVICE_B, 9}},
         Want(203, 0, 113, 200, 9)},
    };
    for (const EndpointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the registry, or a row without a setting would still find the one of the row
        // before it.
        dir.write("registry", "");
        switch (c.setting.kind) {
            case ReportSetting::NONE:
                break;
            case ReportSetting::KEY_ONLY: {
                HKEY key = nullptr;
                // The key exists but holds no value, which must read the same as no key at all.
                ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, nullptr, 0,
                                          KEY_ALL_ACCESS, nullptr, &key, nullptr),
                          ERROR_SUCCESS);
                RegCloseKey(key);
                break;
            }
            case ReportSetting::TEXT:
                Write_Setting(c.setting.text);
                break;
            case ReportSetting::RAW:
                Write_Setting(c.setting.type, c.setting.text);
                break;
        }
        // The endpoint is global, so the checks of the row before are wiped first; rows without
        // checks then resolve with port 6112.
        SetErrorReportServer(0, ERROR_REPORT_START_PORT);
        for (const auto& [address, port] : c.checks) SetErrorReportServer(address, port);

        const std::optional<sockaddr_in> to = ErrorReport_Destination();
        ASSERT_EQ(to.has_value(), c.want.some);
        if (!to) continue;
        EXPECT_EQ(to->sin_family, AF_INET);
        std::array<u8, 4> address{};
        // Comparing the bytes in memory tests the network order without regard to the host's own.
        std::memcpy(address.data(), &to->sin_addr.s_addr, 4);
        EXPECT_EQ(address, c.want.address);
        u8 port[2];
        std::memcpy(port, &to->sin_port, 2);
        // The high byte comes first: 0x1234 gives 0x12 and 0x34, and 6112, which is 0x17E0, gives
        // 0x17 and 0xE0.
        EXPECT_EQ(port[0], c.want.port >> 8);
        EXPECT_EQ(port[1], c.want.port & 0xFF);
        // The values themselves are stored as given: the address as sent,
        // the port in host order.
        if (!c.checks.empty()) {
            // After a check of address 0 and port 7200 the stored address is 0, although the
            // destination carries the setting's address.
            EXPECT_EQ(Error_Report_Address.load(), c.checks.back().first);
            EXPECT_EQ(Error_Report_Port.load(), c.checks.back().second);
        }
    }
}

// The setting is read at each send: a changed installation is followed.
TEST_F(ErrorReportEndpoint, TheSettingIsReadAtEachSend) {
    Write_Setting("192.0.2.10");
    ASSERT_TRUE(ErrorReport_Destination());
    // No check is made in between, so only a fresh read of the registry can change the result.
    Write_Setting("192.0.2.99");
    const std::optional<sockaddr_in> to = ErrorReport_Destination();
    ASSERT_TRUE(to);
    EXPECT_EQ(to->sin_addr.s_addr, Report_Address(192, 0, 2, 99));
    Write_Setting("");
    EXPECT_FALSE(ErrorReport_Destination());
}

// Run in a process of its own: no test has set the endpoint before it.
TEST(ErrorReportStart, TheProgramStartsWithNoAddressAndPort6112) {
    EXPECT_EQ(Error_Report_Address.load(), 0u);
    EXPECT_EQ(Error_Report_Port.load(), 6112);
}

// A datagram sent to the resolved destination through the Winsock layer
// reaches a UDP server on the loopback address: address and port are in
// the order the socket calls take.
TEST_F(ErrorReportEndpoint, ADatagramReachesTheResolvedDestination) {
    WSADATA data{};
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    const int server = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    // The port is left at 0, for which the system picks a free one; getsockname then tells which.
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&bound), sizeof bound), 0);
    socklen_t length = sizeof bound;
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&bound), &length), 0);
    const u16 port = ntohs(bound.sin_port);
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(sender, 0);

    struct Route {
        const char* name;
        const char* setting;
        u32 address;
    };
    // In the first route the setting points elsewhere, so the datagram arrives only if the check's
    // address wins; in the second, address 0 leaves loopback to the setting.
    const Route routes[] = {
        {"the service's address", "192.0.2.10", Report_Address(127, 0, 0, 1)},
        {"the setting's address", "127.0.0.1", 0},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        Write_Setting(r.setting);
        SetErrorReportServer(r.address, port);
        const std::optional<sockaddr_in> to = ErrorReport_Destination();
        ASSERT_TRUE(to);
        const std::string line = std::string("report via ") + r.name;
        ASSERT_EQ(sendto(sender, line.data(), line.size(), 0,
                         reinterpret_cast<const sockaddr*>(&*to), sizeof *to),
                  static_cast<ssize_t>(line.size()));
        pollfd wait{server, POLLIN, 0};
        // A lost datagram fails the test after five seconds; recv alone would wait without end.
        ASSERT_EQ(poll(&wait, 1, 5000), 1);
        char got[64] = {};
        EXPECT_EQ(recv(server, got, sizeof got, 0), static_cast<ssize_t>(line.size()));
        // The buffer starts zeroed and both lines are shorter than it, so the received text is
        // terminated.
        EXPECT_EQ(std::string(got), line);
    }
    close(sender);
    close(server);
    EXPECT_EQ(WSACleanup(), 0);
}

using ErrorReportThreads = ErrorReportTest;

// The front end sets the endpoint while a network thread resolves it: each
// value read is one that was written whole.
TEST_F(ErrorReportThreads, OneThreadSetsAnotherResolves) {
    Write_Setting("192.0.2.10");
    constexpr int RESOLVES = 2000;
    std::atomic<bool> done{false};
    std::thread network([&] {
        for (int k = 0; k < RESOLVES; ++k) {
            const std::optional<sockaddr_in> to = ErrorReport_Destination();
            ASSERT_TRUE(to);
            const u32 address = to->sin_addr.s_addr;
            EXPECT_TRUE(address == SERVICE_A || address == Report_Address(192, 0, 2, 10))
                << address;
            const u16 port = ntohs(to->sin_port);
            // 0x1F90 is 8080; 6112 can be seen until the setting loop makes its first call.
            // Address and port are judged apart, so a mix of two calls is accepted here.
            EXPECT_TRUE(port == 7000 || port == 0x1F90 || port == 6112) << port;
        }
        done = true;
    });
    for (int k = 0; !done; ++k) {
        // Alternates between a named address and address 0, so the resolver takes both the checked
        // address and the setting.
        if (k % 2)
            SetErrorReportServer(SERVICE_A, 7000);
        else
            SetErrorReportServer(0, 0x1F90);
    }
    network.join();
}
