/*
 * Converts the records inside lobby frames between structs and packed bytes, with a writer and a
 * reader for each. Values move one at a time to fixed offsets, so padding in the structs does not
 * reach the wire, and an offset must be changed in both halves of a pair. The width of a text or
 * raw block is the sizeof of its member, which makes those array sizes part of the format. No
 * function here checks a length: the caller must supply the record's full packed size. The unused
 * members are copied both ways, so their bytes survive a read followed by a write.
 */
#include "online/protocol/lobby_records.h"

#include <cstring>

#include "core/defs/le_bytes.h"
#include "online/protocol/lobby_message.h"

namespace {

// Copies the address as it lies in memory, without the conversion the Poke calls make. memcpy also
// allows offsets that are not multiples of four, such as 42 in the game record.
void Put_Address(u8* out, u32 address) {
    std::memcpy(out, &address, 4);
}

// Goes through a local variable because the source may not be aligned for a u32.
u32 Take_Address(const u8* in) {
    u32 address;
    std::memcpy(&address, in, 4);
    return address;
}

}  // namespace

// Fills 179 bytes, the last four being the code page at 175. The game answer and the game list
// both embed this layout, so a change in size moves what follows it there.
void Write_Lobby_Game_Record(const LobbyGameRecord& r, u8* out) {
    Poke_I32(out, r.gameId);
    out[4] = r.unused4;
    out[5] = r.state;
    Poke_U16(out + 6, r.port);
    // The offsets leave 21 bytes for the name, 8 to 28, and 11 for the password, 29 to 39,
    // terminators included.
    Write_Text_Field(r.name, sizeof r.name, out + 8);
    Write_Text_Field(r.password, sizeof r.password, out + 29);
    out[40] = r.maxPlayers;
    out[41] = r.players;
    Put_Address(out + 42, r.hostAddress);
    // Raw bytes with no text handling, so zeros inside are kept. The block must be 127 bytes long
    // to end at 173, where the flags stand.
    std::memcpy(out + 46, r.passThrough, sizeof r.passThrough);
    out[173] = r.flags;
    out[174] = r.unused174;
    Poke_I32(out + 175, r.codePage);
}

void Read_Lobby_Game_Record(const u8* in, LobbyGameRecord* r) {
    r->gameId = Peek_I32(in);
    r->unused4 = in[4];
    r->state = in[5];
    r->port = Peek_U16(in + 6);
    // Reading a text field zeroes whatever follows its first NUL, so stray bytes after a name do
    // not survive.
    Read_Text_Field(in + 8, sizeof r->name, r->name);
    Read_Text_Field(in + 29, sizeof r->password, r->password);
    r->maxPlayers = in[40];
    r->players = in[41];
    r->hostAddress = Take_Address(in + 42);
    std::memcpy(r->passThrough, in + 46, sizeof r->passThrough);
    r->flags = in[173];
    r->unused174 = in[174];
    r->codePage = Peek_I32(in + 175);
}

// Takes 285 bytes, 281 plus the code page. The channel and login answers and the channel list
// embed it.
void Write_Channel_Record(const ChannelRecord& r, u8* out) {
    Poke_I32(out, r.channelId);
    std::memcpy(out + 4, r.unused4, sizeof r.unused4);
    Write_Text_Field(r.name, sizeof r.name, out + 9);
    Write_Text_Field(r.password, sizeof r.password, out + 50);
    // The block fills the 220 bytes between the password's end at 61 and the code page at 281.
    std::memcpy(out + 61, r.unused61, sizeof r.unused61);
    Poke_I32(out + 281, r.codePage);
}

void Read_Channel_Record(const u8* in, ChannelRecord* r) {
    r->channelId = Peek_I32(in);
    std::memcpy(r->unused4, in + 4, sizeof r->unused4);
    Read_Text_Field(in + 9, sizeof r->name, r->name);
    Read_Text_Field(in + 50, sizeof r->password, r->password);
    std::memcpy(r->unused61, in + 61, sizeof r->unused61);
    r->codePage = Peek_I32(in + 281);
}

// The name's field runs from 10 to 50 and the password's from 84 to 94; the bytes around them are
// carried without being interpreted.
void Write_Guild_Record(const GuildRecord& r, u8* out) {
    Poke_I32(out, r.guildId);
    std::memcpy(out + 4, r.unused4, sizeof r.unused4);
    Write_Text_Field(r.name, sizeof r.name, out + 10);
    out[51] = r.unused51;
    std::memcpy(out + 52, r.unused52, sizeof r.unused52);
    Write_Text_Field(r.password, sizeof r.password, out + 84);
    std::memcpy(out + 95, r.unused95, sizeof r.unused95);
}

void Read_Guild_Record(const u8* in, GuildRecord* r) {
    r->guildId = Peek_I32(in);
    std::memcpy(r->unused4, in + 4, sizeof r->unused4);
    Read_Text_Field(in + 10, sizeof r->name, r->name);
    r->unused51 = in[51];
    std::memcpy(r->unused52, in + 52, sizeof r->unused52);
    Read_Text_Field(in + 84, sizeof r->password, r->password);
    std::memcpy(r->unused95, in + 95, sizeof r->unused95);
}

// The user id has 16 bytes and the guild name 41, which puts the numbers at odd offsets from 57
// on. A struct laid over these bytes would not match under usual alignment.
void Write_Ranking_Record(const RankingRecord& r, u8* out) {
    Write_Text_Field(r.userId, sizeof r.userId, out);
    Write_Text_Field(r.guildName, sizeof r.guildName, out + 16);
    // Seven u16 values in a row take 14 bytes, so the rank follows at 57 + 14 = 71.
    Poke_U16(out + 57, r.wins);
    Poke_U16(out + 59, r.losses);
    Poke_U16(out + 61, r.draws);
    Poke_U16(out + 63, r.games);
    Poke_U16(out + 65, r.points);
    Poke_U16(out + 67, r.furtherTotal1);
    Poke_U16(out + 69, r.furtherTotal2);
    Poke_I32(out + 71, r.rank);
    Poke_I32(out + 75, r.guildId);
    std::memcpy(out + 79, r.unused79, sizeof r.unused79);
}

void Read_Ranking_Record(const u8* in, RankingRecord* r) {
    Read_Text_Field(in, sizeof r->userId, r->userId);
    Read_Text_Field(in + 16, sizeof r->guildName, r->guildName);
    r->wins = Peek_U16(in + 57);
    r->losses = Peek_U16(in + 59);
    r->draws = Peek_U16(in + 61);
    r->games = Peek_U16(in + 63);
    r->points = Peek_U16(in + 65);
    r->furtherTotal1 = Peek_U16(in + 67);
    r->furtherTotal2 = Peek_U16(in + 69);
    r->rank = Peek_I32(in + 71);
    r->guildId = Peek_I32(in + 75);
    std::memcpy(r->unused79, in + 79, sizeof r->unused79);
}

// Unlike the player's record, the totals here are 32 bits wide. Two text fields of 41 and 9 bytes
// come first, then seven values, for 78 bytes in all.
void Write_Guild_Ranking_Record(const GuildRankingRecord& r, u8* out) {
    Write_Text_Field(r.guildName, sizeof r.guildName, out);
    Write_Text_Field(r.secondText, sizeof r.secondText, out + 41);
    // The order of this array is the order in the frame: rank, at index 4, lands at 50 + 4 * 4 =
    // 66, where the reader looks for it. Moving an entry means changing the reader too.
    const i32 values[] = {r.wins, r.losses,        r.draws,        r.points,
                          r.rank, r.furtherValue1, r.furtherValue2};
    for (i32 i = 0; i < 7; ++i) Poke_I32(out + 50 + 4 * i, values[i]);
}

void Read_Guild_Ranking_Record(const u8* in, GuildRankingRecord* r) {
    Read_Text_Field(in, sizeof r->guildName, r->guildName);
    Read_Text_Field(in + 41, sizeof r->secondText, r->secondText);
    r->wins = Peek_I32(in + 50);
    r->losses = Peek_I32(in + 54);
    r->draws = Peek_I32(in + 58);
    r->points = Peek_I32(in + 62);
    r->rank = Peek_I32(in + 66);
    r->furtherValue1 = Peek_I32(in + 70);
    r->furtherValue2 = Peek_I32(in + 74);
}

// The user id's field is 32 bytes wide here, against 16 in the ranking record, and the ladder rank
// is a u16 where the ranking record holds an i32.
void Write_User_Info_Record(const UserInfoRecord& r, u8* out) {
    Write_Text_Field(r.userId, sizeof r.userId, out);
    Poke_U16(out + 32, r.wins);
    Poke_U16(out + 34, r.losses);
    Poke_U16(out + 36, r.draws);
    Poke_U16(out + 38, r.games);
    Poke_U16(out + 40, r.points);
    Poke_U16(out + 42, r.ladderRank);
    std::memcpy(out + 44, r.unused44, sizeof r.unused44);
    Write_Text_Field(r.guildName, sizeof r.guildName, out + 48);
}

void Read_User_Info_Record(const u8* in, UserInfoRecord* r) {
    Read_Text_Field(in, sizeof r->userId, r->userId);
    r->wins = Peek_U16(in + 32);
    r->losses = Peek_U16(in + 34);
    r->draws = Peek_U16(in + 36);
    r->games = Peek_U16(in + 38);
    r->points = Peek_U16(in + 40);
    r->ladderRank = Peek_U16(in + 42);
    std::memcpy(r->unused44, in + 44, sizeof r->unused44);
    Read_Text_Field(in + 48, sizeof r->guildName, r->guildName);
}

// Six raw bytes come before the member count, so that count sits at 6. The guild name ends at 51,
// and nine more raw bytes lead up to the totals at 60.
void Write_Guild_Info_Record(const GuildInfoRecord& r, u8* out) {
    std::memcpy(out, r.unused0, sizeof r.unused0);
    Poke_I32(out + 6, r.members);
    Write_Text_Field(r.guildName, sizeof r.guildName, out + 10);
    std::memcpy(out + 51, r.unused51, sizeof r.unused51);
    // Array order is frame order again: the last value, index 5, goes to 60 + 4 * 5 = 80, and the
    // master's id follows at 84.
    const i32 values[] = {r.wins, r.losses, r.draws, r.points, r.furtherTotal1, r.furtherTotal2};
    for (i32 i = 0; i < 6; ++i) Poke_I32(out + 60 + 4 * i, values[i]);
    Write_Text_Field(r.masterId, sizeof r.masterId, out + 84);
}

void Read_Guild_Info_Record(const u8* in, GuildInfoRecord* r) {
    std::memcpy(r->unused0, in, sizeof r->unused0);
    r->members = Peek_I32(in + 6);
    Read_Text_Field(in + 10, sizeof r->guildName, r->guildName);
    std::memcpy(r->unused51, in + 51, sizeof r->unused51);
    r->wins = Peek_I32(in + 60);
    r->losses = Peek_I32(in + 64);
    r->draws = Peek_I32(in + 68);
    r->points = Peek_I32(in + 72);
    r->furtherTotal1 = Peek_I32(in + 76);
    r->furtherTotal2 = Peek_I32(in + 80);
    Read_Text_Field(in + 84, sizeof r->masterId, r->masterId);
}

// Fills 38 bytes. The address goes through Put_Address and keeps its byte order, while the
// account, channel and code page beside it are converted.
void Write_User_List_Record(const UserListRecord& r, u8* out) {
    Poke_I32(out, r.account);
    out[4] = r.noMeasure;
    out[5] = r.operation;
    Put_Address(out + 6, r.address);
    Poke_I32(out + 10, r.channelId);
    Write_Text_Field(r.userId, sizeof r.userId, out + 14);
    Poke_U16(out + 30, r.grade);
    Poke_U16(out + 32, r.flags);
    Poke_I32(out + 34, r.codePage);
}

void Read_User_List_Record(const u8* in, UserListRecord* r) {
    r->account = Peek_I32(in);
    r->noMeasure = in[4];
    r->operation = in[5];
    r->address = Take_Address(in + 6);
    r->channelId = Peek_I32(in + 10);
    // The offsets give the user id 16 bytes, 14 to 29, so at most 15 characters.
    Read_Text_Field(in + 14, sizeof r->userId, r->userId);
    r->grade = Peek_U16(in + 30);
    r->flags = Peek_U16(in + 32);
    r->codePage = Peek_I32(in + 34);
}

// The operation byte shifts the embedded record by one: its code page, at 175 on its own, is at
// 176 here, and the whole takes 180 bytes.
void Write_Game_List_Record(const GameListRecord& r, u8* out) {
    out[0] = r.operation;
    Write_Lobby_Game_Record(r.game, out + 1);
}

void Read_Game_List_Record(const u8* in, GameListRecord* r) {
    r->operation = in[0];
    Read_Lobby_Game_Record(in + 1, &r->game);
}

// One operation byte and the channel record's 285 make 286 bytes.
void Write_Channel_List_Record(const ChannelListRecord& r, u8* out) {
    out[0] = r.operation;
    Write_Channel_Record(r.channel, out + 1);
}

void Read_Channel_List_Record(const u8* in, ChannelListRecord* r) {
    r->operation = in[0];
    Read_Channel_Record(in + 1, &r->channel);
}

// Not an operation byte before a whole guild record, as the game and channel lists might suggest.
// This is a shorter layout of its own, with only id, name and password, so changes to
// Write_Guild_Record do not carry over.
void Write_Guild_List_Record(const GuildListRecord& r, u8* out) {
    out[0] = r.operation;
    Poke_I32(out + 1, r.guildId);
    Write_Text_Field(r.name, sizeof r.name, out + 5);
    Write_Text_Field(r.password, sizeof r.password, out + 46);
}

void Read_Guild_List_Record(const u8* in, GuildListRecord* r) {
    r->operation = in[0];
    r->guildId = Peek_I32(in + 1);
    // The name's 41 bytes from offset 5 end at 46, where the password begins.
    Read_Text_Field(in + 5, sizeof r->name, r->name);
    Read_Text_Field(in + 46, sizeof r->password, r->password);
}
