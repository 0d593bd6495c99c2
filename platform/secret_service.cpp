/*
 * Keeps passwords in the desktop's Secret Service by calling libsecret through pointers found at
 * run time. Open_Secret_Service_Store must succeed before the store is used, as it fills in the
 * pointers that Store, Lookup and Forget call unchecked. Entries are told apart by one attribute,
 * "profile", holding the key.
 */
#include "platform/secret_service.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

// libsecret's schema records, as its ABI lays them out.
struct SecretSchemaAttribute {
    const char* name;
    int type;  // 0: a string attribute
};
struct SecretSchema {
    const char* name;
    int flags;
    // Always 32 slots in the ABI; a null name ends the list early.
    SecretSchemaAttribute attributes[32];
    int reserved;
    void* reserved1[7];
};

using StoreFn = int (*)(const SecretSchema*, const char* collection, const char* label,
                        const char* password, void* cancellable, void** error, ...);
using LookupFn = char* (*)(const SecretSchema*, void* cancellable, void** error, ...);
using ClearFn = int (*)(const SecretSchema*, void* cancellable, void** error, ...);
using FreeFn = void (*)(char*);
using ErrorFreeFn = void (*)(void*);

const SecretSchema TORV_SCHEMA = {"org.torv.Password", 0, {{"profile", 0}, {nullptr, 0}}, 0, {}};

class SecretServiceStore : public CredentialStore {
  public:
    StoreFn store = nullptr;
    LookupFn lookup = nullptr;
    ClearFn clear = nullptr;
    FreeFn freePassword = nullptr;
    ErrorFreeFn freeError = nullptr;

    bool Store(const std::string& key, const std::string& secret) override {
        void* error = nullptr;
        // The variable arguments are attribute names and values in pairs, ended by a null that
        // libsecret needs to stop reading.
        const int ok = store(&TORV_SCHEMA, nullptr, "torv online password", secret.c_str(), nullptr,
                             &error, "profile", key.c_str(), nullptr);
        Drop(error);
        // Drop freed the record but got the pointer by value, so error still tells whether there
        // was one.
        return ok && !error;
    }

    bool Lookup(const std::string& key, std::string* secret) override {
        void* error = nullptr;
        char* found = lookup(&TORV_SCHEMA, nullptr, &error, "profile", key.c_str(), nullptr);
        Drop(error);
        // Null means no match or an error; either way *secret is left alone.
        if (!found) return false;
        *secret = found;
        freePassword(found);
        return true;
    }

    void Forget(const std::string& key) override {
        void* error = nullptr;
        clear(&TORV_SCHEMA, nullptr, &error, "profile", key.c_str(), nullptr);
        Drop(error);
    }

  private:
    void Drop(void* error) {
        if (error) freeError(error);
    }
};

}  // namespace

CredentialStore* Open_Secret_Service_Store() {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return nullptr;
    void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    // One static object serves every call, so the caller must not delete it. The library stays
    // loaded because these pointers lead into it.
    static SecretServiceStore service;
    service.store = reinterpret_cast<StoreFn>(dlsym(library, "secret_password_store_sync"));
    service.lookup = reinterpret_cast<LookupFn>(dlsym(library, "secret_password_lookup_sync"));
    service.clear = reinterpret_cast<ClearFn>(dlsym(library, "secret_password_clear_sync"));
    service.freePassword = reinterpret_cast<FreeFn>(dlsym(library, "secret_password_free"));
    // A GLib function: dlsym also searches the libraries that libsecret depends on.
    service.freeError = reinterpret_cast<ErrorFreeFn>(dlsym(library, "g_error_free"));
    if (!service.store || !service.lookup || !service.clear || !service.freePassword ||
        !service.freeError) {
        dlclose(library);
        return nullptr;
    }
    return &service;
}
