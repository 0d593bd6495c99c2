// The error-report endpoint's tests: a registry of their own, the report
// address setting written as a test needs it, and the endpoint put back to
// its start values after each test (they live for the whole process).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/report/error_report_server.h"
#include "core/shell/startup.h"
#include "platform/registry.h"
#include "tests/support/temp_dir.h"

// An IPv4 address in network byte order from its four bytes.
inline u32 Report_Address(u8 a, u8 b, u8 c, u8 d) {
    const u8 bytes[4] = {a, b, c, d};
    u32 address = 0;
    std::memcpy(&address, bytes, sizeof address);
    return address;
}

class ErrorReportTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("TORV_REGISTRY", dir.file("registry").c_str(), 1); }
    void TearDown() override {
        SetErrorReportServer(0, ERROR_REPORT_START_PORT);
        unsetenv("TORV_REGISTRY");
    }
    // The report address setting under the installation key, of the type.
    void Write_Setting(DWORD type, const std::string& bytes) const {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, REPORT_SERVER_VALUE, 0, type,
                                 reinterpret_cast<const u8*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // A text setting with its terminator.
    void Write_Setting(const std::string& text) const {
        Write_Setting(REG_SZ, std::string(text.c_str(), text.size() + 1));
    }
    TempDir dir;
};
