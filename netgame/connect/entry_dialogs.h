// The dialogs of the phone book (12 add, 13 edit, 14 delete) and the
// address book (15 add, 16 edit, 45 delete). Add and edit hold two fields,
// the entry's name and its number or address, with Tab going between them;
// nothing checks the form of a number or an address, which are only data.
// Every dialog goes back to its list screen.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr i32 SCREEN_PHONE_ADD = 12;
constexpr i32 SCREEN_PHONE_EDIT = 13;
constexpr i32 SCREEN_PHONE_DELETE = 14;
constexpr i32 SCREEN_ADDRESS_ADD = 15;
constexpr i32 SCREEN_ADDRESS_EDIT = 16;
constexpr i32 SCREEN_ADDRESS_DELETE = 45;

// The hot-key control of the add and edit dialogs (Tab), and the delete
// button of the delete dialogs.
constexpr u16 ID_ENTRY_KEYS = 1406;
constexpr u16 ID_ENTRY_DELETE = 1008;

// Labels: the entry's name, a phone number, an IP address; the questions
// of the delete dialogs.
constexpr i32 TEXT_ENTRY_NAME = 4742;
constexpr i32 TEXT_ENTRY_PHONE = 4743;
constexpr i32 TEXT_ENTRY_ADDRESS = 4711;
constexpr i32 TEXT_DELETE_PHONE = 4706;
constexpr i32 TEXT_DELETE_ADDRESS = 4705;

Control* Create_PhoneEntry_Panel(i32 argument);
Control* Create_PhoneEdit_Panel(i32 argument);
void Exit_PhoneEntry_Panel();
Control* Create_IpEntry_Panel(i32 argument);
Control* Create_IpEdit_Panel(i32 argument);
void Exit_IpEntry_Panel();
void Exit_IpEdit_Panel();
Control* Create_PhoneDelete_Panel(i32 argument);
void Exit_PhoneDelete_Panel();
Control* Create_IpDelete_Panel(i32 argument);
void Exit_IpDelete_Panel();

// The Tab key of the add and edit dialogs: ends any text composition, then
// opens field 1221 when 1220 is open and 1221 is not, else 1220.
i32 EntryDialog_Tab_Callback(const InputEvent* event, Control* control, i32 code);
