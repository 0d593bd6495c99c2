// Map markers: pulsing image effects that mission scripts put on the map to
// point the player at a place, and the list of at most 50 live markers by
// which the scripts find and remove them. The visible marker glows orange;
// the plain marker (id 0) draws nothing and tags an area.
#pragma once

#include "effects/fximg/fximg.h"

constexpr u16 MARKER_VISIBLE_ID = 30098;
constexpr u16 MARKER_PLAIN_ID = 0;
constexpr i32 MARKER_SLOTS = 50;
// The height of a marker placed on a location.
constexpr i32 MARKER_LOCATION_Z = 384;

class MarkerFXImg : public FXImg {
  public:
    // The loader's empty object.
    MarkerFXImg() = default;
    // The plain marker has no definition and no motion; any other id needs
    // its definition (fatal 13000). Register non-zero takes an index.
    MarkerFXImg(u16 markerId, i32 registerFlag);

    // The pulse and the looping frames; always 1.
    i32 Process() override;
    i32 GetMajorType() override { return MAJOR_MARKERFXIMG; }

    // FXImg::Start; a visible marker also glows: additive, orange, tilted.
    i32 Start(u32 xy, i32 atZ, i32 actionRow, u8 mode, u8 minorRow, u8 play, i32 param);
    void RequestStop() { stopRequest = 1; }
    bool StopRequested() const { return stopRequest != 0; }
    // The effect's parts, then whether this machine's fog shows the place:
    // saved with the marker but no shared state, so the digest leaves it
    // out.
    i32 SL(SaveLoadManager* s) override;

    u8 fogShown = 1;
};

// The 50 slots, each a marker or null; the list holds no references.
extern MarkerFXImg* MarkerList[MARKER_SLOTS];

i32 Marker_ClearList();
// 1 stored in the first empty slot, 0 when all are taken.
i32 Marker_AddToList(MarkerFXImg* marker);
// A visible marker at the point; with the list full it is discarded.
i32 Marker_CreateAtPoint(u32 xy, i32 atZ);
// A visible (or, for Marker_CreateAt, plain) marker at the midpoint of two
// packed corners, at the location height. A plain marker lights the fog
// around it only when shown.
i32 Marker_CreateAtLocation(u32 corner1, u32 corner2);
i32 Marker_CreateAt(u32 corner1, u32 corner2, i32 shown = 1);
// Every plain marker of the list inside the rectangle (edges included)
// stops and leaves the list; visible markers stay.
i32 Marker_RemoveAt(u32 corner1, u32 corner2);
// After a load: every live marker of the instance table, in index order.
i32 Marker_RelinkAfterLoad();
// The shell's and the fog's calls.
void Install_Markers();
