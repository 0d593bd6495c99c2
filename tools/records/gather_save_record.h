// The parts a worker and the resource sites add after their unit block in
// a saved game: the worker's carried amounts and its three jobs, each job
// in its own field order, and the sites' amounts and dock slots (instance
// indexes, -1 empty). Every field can be set to make broken records.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct OreJobRecord {
    std::int32_t worker = -1, state = 0, interval = 6;
    std::uint32_t deadline = 0;
    std::uint8_t facing = 0, loadTaken = 0, facingDropOff = 0, thrown = 0;
    std::string str() const;  // 20 bytes
};

// The ki job saves its facing flag before its deadline.
struct KiJobRecord {
    std::int32_t worker = -1, state = 0, interval = 6;
    std::uint8_t facing = 0;
    std::uint32_t deadline = 0;
    std::uint8_t loadTaken = 0, facingDropOff = 0, thrown = 0;
    std::string str() const;  // 20 bytes
};

// The food job's deadline is not saved.
struct FoodJobRecord {
    std::int32_t worker = -1, state = 0, interval = 6;
    std::uint8_t facing = 0;
    std::string str() const;  // 13 bytes
};

struct WorkerPartRecord {
    std::int32_t workKind = 0, ore = 0, ki = 0, food = 0, oreSite = -1;
    OreJobRecord oreJob;
    KiJobRecord kiJob;
    FoodJobRecord foodJob;
    std::string str() const;
};

using DockSlots = std::array<std::int32_t, 20>;
DockSlots Empty_Dock_Slots();

struct KiOreRecord {
    std::int32_t amount = 1800, docked = 0, capacity = 1800;
    std::uint8_t covered = 0;
    DockSlots slots = Empty_Dock_Slots();
    std::string str() const;  // 93 bytes
};

struct OrePlaceRecord {
    std::int32_t amount = 4000, capacity = 4000;
    std::uint8_t hidden = 0;
    std::string str() const;  // 9 bytes
};

struct OreRecord {
    std::int32_t docked = 0, coveredSite = -1;
    DockSlots slots = Empty_Dock_Slots();
    std::string str() const;  // 88 bytes
};

struct VillageRecord {
    std::int16_t linked = -1;
    std::string str() const;  // 2 bytes
};

struct CmdCenterRecord {
    std::int32_t revealTarget = 0;
    std::int32_t revealTeams[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::uint8_t revealCounts[9] = {};
    std::string str() const;  // 49 bytes
};
