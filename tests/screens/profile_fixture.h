// A temporary folder, the code page of the locale, and a credential store in
// memory for each profile test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/text/font.h"
#include "platform/credential_store.h"
#include "screens/profile/user_profile.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/profile_writer.h"

// Where no protected storage runs: nothing is kept.
class ForgetfulStore : public CredentialStore {
  public:
    bool Store(const std::string&, const std::string&) override { return false; }
    bool Lookup(const std::string&, std::string*) override { return false; }
    void Forget(const std::string&) override {}
};

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedCodePage = Get_Code_Page();
        Set_Credential_Store(&store);
        profile->Init();
    }
    void TearDown() override {
        Set_Credential_Store(nullptr);
        Set_Code_Page(savedCodePage);
    }
    std::unique_ptr<UserProfile> Fresh() const {
        auto p = std::make_unique<UserProfile>();
        p->Init();
        return p;
    }
    std::string Path(const char* name = "TORV") const { return dir.file(name); }

    TempDir dir;
    MemoryCredentialStore store;
    std::unique_ptr<UserProfile> profile = std::make_unique<UserProfile>();
    i32 savedCodePage = 0;
};
