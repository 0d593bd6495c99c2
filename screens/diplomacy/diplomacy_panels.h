// The diplomacy panels of a network game: the hub (76) and what it opens,
// the chat recipients (61), sending resources (62), the hero duel challenge
// (64) and its answer (65), the alliance toggles (66) and the request to
// join another player's alliance (75). Each follows the in-game panel life
// cycle: a create function builds the board, a flush function picks what
// follows.
#pragma once

#include "platform/types.h"
#include "screens/rows/player_rows.h"
#include "ui/controls/control_desc.h"

class Control;
class K2Object;

constexpr i32 PANEL_CHAT_RECIPIENTS = 61;
constexpr i32 PANEL_TRADE_RESOURCES = 62;
constexpr i32 PANEL_DUEL_CHALLENGE = 64;
constexpr i32 PANEL_ALLIANCE_TOGGLES = 66;
constexpr i32 PANEL_ALLIANCE_MERGE = 75;
constexpr i32 PANEL_DIPLOMACY_HUB = 76;

// The hub's buttons.
constexpr u16 ID_HUB_BACK = 1002;
constexpr u16 ID_HUB_RECIPIENTS = 1068;
constexpr u16 ID_HUB_DUEL = 1386;
constexpr u16 ID_HUB_TRADE = 1100;
constexpr u16 ID_HUB_MERGE = 1395;
constexpr u16 ID_HUB_ALLIANCE = 1120;

// The k-th row's radio or check button; the panels show up to eight rows,
// one for each other player of a nine-player game.
constexpr u16 ID_FIRST_ROW = 1060;
constexpr i32 DIPLOMACY_ROWS_SHOWN = 8;
// The row containers of the panels.
constexpr u16 ID_ROW_GROUP = 1200;
constexpr u16 ID_HERO_NAMES = 1201;
constexpr u16 ID_PARTNER_GROUP = 1202;
constexpr u16 ID_PARTNER_NAMES = 1203;
// The chat mode radio buttons.
constexpr u16 ID_CHAT_ALL = 1057;
constexpr u16 ID_CHAT_ALLIES = 1058;
constexpr u16 ID_CHAT_SELECTED = 1059;
// The trade panel's two amounts, changed by 100 within 0..100000.
constexpr u16 ID_TRADE_KI = 1220;
constexpr u16 ID_TRADE_ORE = 1221;
constexpr i32 TRADE_STEP = 100;
constexpr i32 TRADE_MAX = 100000;

// Messages.
constexpr i32 MSG_NO_LIVE_HERO = 28001;
constexpr i32 MSG_HERO_IN_DUEL = 28002;
constexpr i32 MSG_HERO_WARS_NO_DUEL = 28089;
constexpr i32 MSG_MAP_SETTING_ALLIANCES = 28134;
constexpr i32 TEXT_DUEL_QUESTION = 4818;

// The partner row chosen on panels 62, 64 and 75; each clears it when built.
extern const PlayerRow* Selected_Partner;
// The hero chosen on panels 64 and 65.
extern K2Object* Selected_Hero;

i32 Partner_OnSelect(const InputEvent* event, Control* control, i32 code);
i32 DuelHero_OnSelect(const InputEvent* event, Control* control, i32 code);
i32 Alliance_OnCheck(const InputEvent* event, Control* control, i32 code);
i32 ChatRecipients_OnEvent(const InputEvent* event, Control* control, i32 code);
i32 Trade_OnSend(const InputEvent* event, Control* control, i32 code);
// Spinner buttons bound to a numeric text: add or take TRADE_STEP.
i32 Number_Increase(const InputEvent* event, Control* control, i32 code);
i32 Number_Decrease(const InputEvent* event, Control* control, i32 code);

Control* Create_Diplomacy_Panel(i32 caller);
void Flush_Diplomacy_Panel();
Control* Create_Alliance_Merge_Panel(i32 caller);
void Flush_Alliance_Merge_Panel();
Control* Create_Alliance_Panel(i32 caller);
void Flush_Alliance_Panel();
Control* Create_Chat_Recipients_Panel(i32 caller);
void Flush_Chat_Recipients_Panel();
Control* Create_Trade_Panel(i32 caller);
void Flush_Trade_Panel();
Control* Create_Duel_Challenge_Panel(i32 caller);
void Flush_Duel_Challenge_Panel();
Control* Create_Duel_Answer_Panel(i32 caller);
void Flush_Duel_Answer_Panel();

// Clears the offer, its partner and the challenger's hero for a new battle.
void ResetResourceTransfer();

// The rows of the screen table above, and the hooks they answer.
void Install_Diplomacy_Screens();
