// The records the TCP link carries: the session record (shared with the
// session layer of the other transports), a player's online profile and the
// player-table slot. Native in memory; on the wire packed little-endian,
// written and read field by field here.
#pragma once

#include "netgame/session/net_player.h"
#include "platform/types.h"
#include "units/unit/hero_item_inventory.h"

constexpr i32 NET_SESSION_NAME_LENGTH = 20;
constexpr i32 NET_SESSION_PASSWORD_LENGTH = 8;
constexpr i32 NET_GUID_SIZE = 16;
constexpr i32 NET_SESSION_USER_WORDS = 4;
constexpr i32 NET_SESSION_FLAGS_KEEPALIVE = 64;
// {DBA98AB0-5F18-4818-A449-1AA5335E36C7} in the stored byte order.
extern const u8 NET_APPLICATION_GUID[NET_GUID_SIZE];

struct NetSessionDesc {
    i32 flags;
    u8 instance[NET_GUID_SIZE];
    u8 application[NET_GUID_SIZE];
    i32 maxPlayers;
    i32 currentPlayers;
    char name[NET_SESSION_NAME_LENGTH + 1];
    char password[NET_SESSION_PASSWORD_LENGTH + 1];
    i32 user[NET_SESSION_USER_WORDS];
};
constexpr i32 NET_SESSION_DESC_SIZE = 90;

constexpr i32 ONLINE_PROFILE_VALUES = 5;
// The fourth value is the ladder rating.
constexpr i32 ONLINE_PROFILE_RATING = 3;
struct OnlineProfile {
    i32 account;
    u16 values[ONLINE_PROFILE_VALUES];
    HeroItemInventory heroItems;
};
constexpr i32 ONLINE_PROFILE_SIZE = 144;
// The local machine's profile: all zero until the online service writes it.
extern OnlineProfile Online_Local_Profile;

constexpr i32 LINK_SLOT_HOST = 2;
constexpr i32 LINK_NO_CONNECTION = -1;
struct LinkSlot {
    u8 used;
    i32 flags;
    // Index in the host's peer-socket table; -1 for the host's own slot.
    i32 connection;
    // IPv4 and datagram port, both in network byte order.
    u32 address;
    u16 port;
    NetPlayerRecord player;
    OnlineProfile profile;
};
constexpr i32 LINK_SLOT_SIZE = 196;
constexpr i32 LINK_SLOTS = 8;
constexpr i32 LINK_TABLE_SIZE = LINK_SLOTS * LINK_SLOT_SIZE;

// Text copies into fixed fields: at most max characters, the rest zero.
void Copy_Cut_Text(char* out, const char* text, i32 max);

void Write_Hero_Items(const HeroItemInventory& items, u8* out);
void Read_Hero_Items(const u8* in, HeroItemInventory* items);
void Write_Net_Session_Desc(const NetSessionDesc& desc, u8* out);
// Names and passwords always end within their fields.
void Read_Net_Session_Desc(const u8* in, NetSessionDesc* desc);
void Write_Online_Profile(const OnlineProfile& profile, u8* out);
void Read_Online_Profile(const u8* in, OnlineProfile* profile);
void Write_Link_Slot(const LinkSlot& slot, u8* out);
void Read_Link_Slot(const u8* in, LinkSlot* slot);
void Write_Link_Table(const LinkSlot* slots, u8* out);
void Read_Link_Table(const u8* in, LinkSlot* slots);
