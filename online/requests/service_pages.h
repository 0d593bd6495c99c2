// The two web pages of the service, opened in the user's browser through
// xdg-open; their addresses are settings.
#pragma once

#include "platform/types.h"

i32 OpenServiceHomePage();
i32 OpenServiceHeroPage();
