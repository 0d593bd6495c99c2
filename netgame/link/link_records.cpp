/*
 * Converts the link's records between native structs and packed bytes at fixed offsets. Larger
 * records are built from smaller ones: a table holds slots, a slot holds a player record and a
 * profile, a profile holds the hero items. Each Write has a Read with the same offsets, so a
 * change to one must be made in both, and in the size constants. Callers must supply buffers of
 * the full record size.
 */
#include "netgame/link/link_records.h"

#include <cstring>

#include "core/defs/le_bytes.h"

const u8 NET_APPLICATION_GUID[NET_GUID_SIZE] = {0xB0, 0x8A, 0xA9, 0xDB, 0x18, 0x5F, 0x18, 0x48,
                                                0xA4, 0x49, 0x1A, 0xA5, 0x33, 0x5E, 0x36, 0xC7};

OnlineProfile Online_Local_Profile;

void Copy_Cut_Text(char* out, const char* text, i32 max) {
    // Clears max + 1 bytes, so the text always ends and no old bytes go out with it: with max 8, a
    // ten-letter text keeps eight letters and a zero at index 8. A null text gives an empty field.
    std::memset(out, 0, static_cast<size_t>(max) + 1);
    for (i32 i = 0; text && i < max && text[i] != '\0'; ++i) out[i] = text[i];
}

void Write_Hero_Items(const HeroItemInventory& items, u8* out) {
    for (i32 row = 0; row < HERO_ITEM_ROWS; ++row)
        for (i32 i = 0; i < HERO_ITEM_ROW_SLOTS; ++i, out += 2)
            Poke_U16(out, static_cast<u16>(items.items[row][i]));
}

void Read_Hero_Items(const u8* in, HeroItemInventory* items) {
    for (i32 row = 0; row < HERO_ITEM_ROWS; ++row)
        for (i32 i = 0; i < HERO_ITEM_ROW_SLOTS; ++i, in += 2)
            items->items[row][i] = static_cast<i16>(Peek_U16(in));
}

void Write_Net_Session_Desc(const NetSessionDesc& desc, u8* out) {
    Poke_I32(out, desc.flags);
    std::memcpy(out + 4, desc.instance, NET_GUID_SIZE);
    std::memcpy(out + 20, desc.application, NET_GUID_SIZE);
    Poke_I32(out + 36, desc.maxPlayers);
    Poke_I32(out + 40, desc.currentPlayers);
    std::memcpy(out + 44, desc.name, sizeof desc.name);
    // The name takes 21 bytes, 44 to 64, and the password 9, 65 to 73, so the user words start
    // unaligned at 74 and the record ends at 90.
    std::memcpy(out + 65, desc.password, sizeof desc.password);
    for (i32 i = 0; i < NET_SESSION_USER_WORDS; ++i) Poke_I32(out + 74 + 4 * i, desc.user[i]);
}

void Read_Net_Session_Desc(const u8* in, NetSessionDesc* desc) {
    desc->flags = Peek_I32(in);
    std::memcpy(desc->instance, in + 4, NET_GUID_SIZE);
    std::memcpy(desc->application, in + 20, NET_GUID_SIZE);
    desc->maxPlayers = Peek_I32(in + 36);
    desc->currentPlayers = Peek_I32(in + 40);
    std::memcpy(desc->name, in + 44, sizeof desc->name);
    // The bytes may come from another machine without an end; the last byte of the field is forced
    // to zero.
    desc->name[NET_SESSION_NAME_LENGTH] = '\0';
    std::memcpy(desc->password, in + 65, sizeof desc->password);
    desc->password[NET_SESSION_PASSWORD_LENGTH] = '\0';
    for (i32 i = 0; i < NET_SESSION_USER_WORDS; ++i) desc->user[i] = Peek_I32(in + 74 + 4 * i);
}

void Write_Online_Profile(const OnlineProfile& profile, u8* out) {
    Poke_I32(out, profile.account);
    for (i32 i = 0; i < ONLINE_PROFILE_VALUES; ++i) Poke_U16(out + 4 + 2 * i, profile.values[i]);
    // Account 4 bytes and five values 10 put the items at 14; they fill the rest of the 144.
    Write_Hero_Items(profile.heroItems, out + 14);
}

void Read_Online_Profile(const u8* in, OnlineProfile* profile) {
    profile->account = Peek_I32(in);
    for (i32 i = 0; i < ONLINE_PROFILE_VALUES; ++i) profile->values[i] = Peek_U16(in + 4 + 2 * i);
    Read_Hero_Items(in + 14, &profile->heroItems);
}

void Write_Link_Slot(const LinkSlot& slot, u8* out) {
    out[0] = slot.used;
    Poke_I32(out + 1, slot.flags);
    Poke_I32(out + 5, slot.connection);
    Poke_I32(out + 9, static_cast<i32>(slot.address));
    Poke_U16(out + 13, slot.port);
    // The player record has the 37 bytes from 15 to 51; the profile's 144 from 52 bring the slot
    // to 196.
    Write_Net_Player_Record(slot.player, out + 15);
    Write_Online_Profile(slot.profile, out + 52);
}

void Read_Link_Slot(const u8* in, LinkSlot* slot) {
    slot->used = in[0];
    slot->flags = Peek_I32(in + 1);
    // On a joined machine this index still refers to the host's peer table, not to a local socket.
    slot->connection = Peek_I32(in + 5);
    slot->address = Peek_U32(in + 9);
    slot->port = Peek_U16(in + 13);
    Read_Net_Player_Record(in + 15, &slot->player);
    Read_Online_Profile(in + 52, &slot->profile);
}

void Write_Link_Table(const LinkSlot* slots, u8* out) {
    // Unused slots are written too, so slot i is found at i * 196: slot 3 at 588, the whole table
    // 1568 bytes.
    for (i32 i = 0; i < LINK_SLOTS; ++i) Write_Link_Slot(slots[i], out + i * LINK_SLOT_SIZE);
}

void Read_Link_Table(const u8* in, LinkSlot* slots) {
    for (i32 i = 0; i < LINK_SLOTS; ++i) Read_Link_Slot(in + i * LINK_SLOT_SIZE, &slots[i]);
}
