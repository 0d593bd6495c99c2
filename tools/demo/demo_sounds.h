// The demo's sounds: the effect packs "Sound2" (interface) and "Sound"
// (voices, weapons, hits, deaths), the music archive with a battle and a
// menu track, and the briefing speech archive. All synthesised.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The firing and impact sound ids of a demo weapon (its row: id - 2000).
std::int32_t Demo_Fire_Sound(std::int32_t weaponId);
std::int32_t Demo_Impact_Sound(std::int32_t weaponId);

// The briefing of campaign 1, mission 1 has a speech.
constexpr std::int32_t DEMO_BRIEFING_SPEECH = 8011;
// The first stage's briefing (campaign 0, mission 0) and the objectives page
// of campaign 0.
constexpr std::int32_t DEMO_FIRST_BRIEFING_SPEECH = 8000;
constexpr std::int32_t DEMO_FIRST_OBJECTIVES_SPEECH = 8005;

// Files (path below the installation, bytes); the same bytes every run.
std::vector<std::pair<std::string, std::string>> Demo_Sound_Files();
