// Fills the online login screens' hooks into the front end (stored names,
// the profile's remembered password) and registers the screens.
#pragma once

void Install_Login();
