/*
 * Chooses where secrets are kept: Credential_Store returns the store set by Set_Credential_Store,
 * else the Secret Service store, else one that refuses to keep anything.
 */
#include "platform/credential_store.h"

#include "platform/secret_service.h"

namespace {

// Where no protected storage exists the secret is not kept at all.
class NoCredentialStore : public CredentialStore {
  public:
    bool Store(const std::string&, const std::string&) override { return false; }
    bool Lookup(const std::string&, std::string*) override { return false; }
    void Forget(const std::string&) override {}
};

CredentialStore* Chosen_Store = nullptr;

CredentialStore* Default_Store() {
    static NoCredentialStore none;
    // Opened once, on first need; a null result is remembered too, so later calls go straight to
    // the empty store.
    static CredentialStore* store = Open_Secret_Service_Store();
    return store ? store : &none;
}

}  // namespace

bool MemoryCredentialStore::Store(const std::string& key, const std::string& secret) {
    // A second secret for the same key replaces the first.
    secrets[key] = secret;
    return true;
}

bool MemoryCredentialStore::Lookup(const std::string& key, std::string* secret) {
    const auto found = secrets.find(key);
    if (found == secrets.end()) return false;
    *secret = found->second;
    return true;
}

void MemoryCredentialStore::Forget(const std::string& key) {
    secrets.erase(key);
}

CredentialStore* Credential_Store() {
    return Chosen_Store ? Chosen_Store : Default_Store();
}

void Set_Credential_Store(CredentialStore* store) {
    // Only the pointer is kept, so the store must outlive its use here.
    Chosen_Store = store;
}
