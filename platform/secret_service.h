// The desktop's Secret Service through libsecret, loaded at run time so the
// build needs no extra package.
#pragma once

#include "platform/credential_store.h"

// Null when no session bus is announced or libsecret cannot be loaded.
CredentialStore* Open_Secret_Service_Store();
