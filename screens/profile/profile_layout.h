// The profile file's layout, shared by the reader and the data writer: one
// fixed-size little-endian image, lists of 20-byte text fields.
#pragma once

#include "platform/types.h"

constexpr u8 PROFILE_VERSION = 5;
// The older format still read (its test phone entries are dropped).
constexpr u8 PROFILE_OLD_VERSION = 4;
constexpr i32 PROFILE_IMAGE_SIZE = 10240;
constexpr i32 PROFILE_HEADER_WORDS = 7;
constexpr i32 PROFILE_LIST_MAX = 255;
constexpr i32 PROFILE_CAMPAIGNS = 6;
constexpr i32 PROFILE_OPTIONS = 11;
constexpr i32 PROFILE_FIELD_BYTES = 20;
constexpr i32 PROFILE_TEXT_BYTES = 257;

// Header words: the six list counts in file order, then the progress words.
constexpr i32 HEADER_EXTRA_COUNT = 0;
constexpr i32 HEADER_ADDRESS_COUNT = 1;
constexpr i32 HEADER_SPARE_PAIR_COUNT = 2;
constexpr i32 HEADER_PHONE_COUNT = 3;
constexpr i32 HEADER_SPARE_NAME_COUNT = 4;
constexpr i32 HEADER_NAME_COUNT = 5;
constexpr i32 HEADER_PROGRESS_COUNT = 6;

// Bytes of one entry of each list in the file.
constexpr i32 EXTRA_ENTRY_BYTES = 4 * PROFILE_FIELD_BYTES + 2;
constexpr i32 PAIR_ENTRY_BYTES = 2 * PROFILE_FIELD_BYTES;
constexpr i32 TEXT_ENTRY_BYTES = PROFILE_FIELD_BYTES;

// The version byte and the size word come before the counted image.
constexpr i32 PROFILE_LEAD_BYTES = 5;

// Option words.
constexpr i32 OPTION_SELECTED_NAME = 0;
constexpr i32 OPTION_RENDERER = 1;
constexpr i32 OPTION_RESOLUTION = 2;
constexpr i32 OPTION_SOUND_PROVIDER = 3;
constexpr i32 OPTION_GAME_SPEED = 4;
constexpr i32 OPTION_NET_DELAY = 5;
constexpr i32 OPTION_SCROLL_SPEED = 6;
constexpr i32 OPTION_SOUND_VOLUME = 7;
constexpr i32 OPTION_MUSIC_VOLUME = 8;
constexpr i32 OPTION_LIGHTING = 9;
constexpr i32 OPTION_INTRO_SEEN = 10;

constexpr i32 PROFILE_DEFAULT_OPTIONS[PROFILE_OPTIONS] = {0,   0,   0,   1042, 168, 0,
                                                          170, 255, 255, 1,    0};

// The name-list entry of the remembered online password: never in the file.
constexpr i32 NAME_ENTRY_PASSWORD = 2;
