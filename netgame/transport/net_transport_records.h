// The session layer's descriptions and the game's records: the 90-byte
// session record and the 37-byte player record.
#pragma once

#include "platform/dplay/dplay.h"

struct NetSessionDesc;
struct NetPlayerRecord;

// Characters of a text field, counting on into the fields that follow it
// within the record when the field has no zero byte.
i32 Net_Session_Name_Length(const NetSessionDesc& r);
i32 Net_Session_Password_Length(const NetSessionDesc& r);

// Everything but the name and password, which the callers copy under
// their own limits.
void Net_Desc_From_Record(const NetSessionDesc& r, DPSESSIONDESC2* d);
// A found session's record: flags, GUIDs, player counts, the name (cut to
// what the field holds with its zero byte), no password, the seen mark 0
// and the description's last three user words.
void Net_Record_From_Desc(const DPSESSIONDESC2& d, NetSessionDesc* r);

const u8* Net_Record_Instance(const NetSessionDesc& r);
void Net_Record_Set_Instance(NetSessionDesc* r, const u8* guid);
// The seen mark of an asynchronous enumeration (the first user word).
i32 Net_Record_Seen(const NetSessionDesc& r);
void Net_Record_Set_Seen(NetSessionDesc* r, i32 seen);

void Net_Player_From_Info(const DPPLAYERINFO& p, NetPlayerRecord* r);
