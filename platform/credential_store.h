// Protected per-user storage for secrets (the remembered online password):
// the desktop's Secret Service where one runs, else nothing is kept. A
// secret never lands in a file of ours in the clear.
#pragma once

#include <map>
#include <string>

class CredentialStore {
  public:
    virtual ~CredentialStore() = default;
    // False when the secret could not be kept.
    virtual bool Store(const std::string& key, const std::string& secret) = 0;
    // False when the store holds no secret for the key.
    virtual bool Lookup(const std::string& key, std::string* secret) = 0;
    virtual void Forget(const std::string& key) = 0;
};

// Keeps secrets for the life of the process (tests).
class MemoryCredentialStore : public CredentialStore {
  public:
    bool Store(const std::string& key, const std::string& secret) override;
    bool Lookup(const std::string& key, std::string* secret) override;
    void Forget(const std::string& key) override;

  private:
    std::map<std::string, std::string> secrets;
};

// The store in use: the one set, else the Secret Service when a session bus
// and libsecret are there, else one that keeps nothing.
CredentialStore* Credential_Store();
// Null returns to the default.
void Set_Credential_Store(CredentialStore* store);
