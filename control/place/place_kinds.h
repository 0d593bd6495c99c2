// The unit and structure kinds the placement of structures treats apart.
#pragma once

#include "platform/types.h"

// Command centres, which keep off the neutral sites.
constexpr i32 PLACE_TEMPLE = 1515;
constexpr i32 PLACE_ALLOY_EXTRACTOR = 1548;
constexpr i32 PLACE_CASTLE = 1550;
// The third tribe's centre, which like the temple and castle stands anywhere.
constexpr i32 PLACE_COMMAND_CENTER = 1555;
// The unit that founds a temple: a build centre of short reach.
constexpr i32 PLACE_TEMPLE_FOUNDER = 1051;
// The builders whose build range the map tints while they place.
constexpr i32 PLACE_GOBLIN = 1080;
// The two special builders: the mobile centre, and the builder of area
// structures; they place without a centre or a cost check.
constexpr i32 PLACE_MCC = 1127;
constexpr i32 PLACE_AREA_BUILDER = 1116;
// The area object, whose footprint is its path rectangle.
constexpr i32 PLACE_AREA_OBJECT = 1117;

// How far a build centre of the kind reaches, in pixels.
i32 BuildCentreReach(i32 id);

class K2Object;
// The object of an instance index, null for -1 or any index outside the
// instance table.
K2Object* PlaceObjectAt(i32 index);

class Shape;
// The ghost of a structure kind: shape (1, 1, 1) of its motion "%s.MOT";
// null when the kind, its motion or the shape is missing.
Shape* PlaceGhostShape(i32 id);
