// Error reports sent from several threads at once, as the receive thread,
// the send paths and the main thread do: each call leaves as one whole
// datagram with its own text and the same player list.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/online/report_fixture.h"

namespace {

using ErrorReportThreads = ErrorReportSinkFixture;

TEST_F(ErrorReportThreads, EachCallLeavesWholeFromAnyThread) {
    constexpr int THREADS = 4;
    constexpr int REPORTS_EACH = 5;
    std::snprintf(LoginUserId, sizeof LoginUserId, "ALICE");
    Seat(0, "ALICE");
    Seat(3, "CAROL");
    Open_Tcpip_Game();

    std::vector<std::thread> senders;
    for (int t = 0; t < THREADS; ++t)
        senders.emplace_back([t] {
            for (int k = 0; k < REPORTS_EACH; ++k) {
                const std::string text =
                    "thread " + std::to_string(t) + " report " + std::to_string(k);
                SendErrorReport(662444 + t, text.c_str());
            }
        });
    for (std::thread& s : senders) s.join();

    ASSERT_TRUE(lobby.WaitReports(THREADS * REPORTS_EACH, 5000)) << lobby.Reports().size();
    std::set<std::string> texts;
    for (const testlobby::Bytes& d : lobby.Reports()) {
        ASSERT_EQ(d.size(), 508u);
        const std::vector<std::string> f = Error_Report_Fields(d);
        ASSERT_EQ(f.size(), 9u);
        EXPECT_EQ(f[0], "ALICE");
        EXPECT_EQ(f[8], " 0:ALICE 3:CAROL");
        // "thread T report K" carries thread T's code.
        ASSERT_EQ(f[2].rfind("thread ", 0), 0u) << f[2];
        EXPECT_EQ(f[1], std::to_string(662444 + (f[2][7] - '0'))) << f[2];
        texts.insert(f[2]);
    }
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(THREADS * REPORTS_EACH));
}

}  // namespace
