// Screens 42 (modem) and 44 (TCP/IP) and their book dialogs: the buttons
// that need a marked line, entries added, edited and deleted through the
// dialogs, Tab between the two fields, and the modem's dial that finds no
// session.
#include "platform/clock.h"
#include "tests/screens/join_screens_fixture.h"

using namespace jointest;

namespace {

// The tests drive the phone book and the address book through their list screens and dialogs, and
// dial a modem entry. JOIN_BOOKS describes both books in one form, so the same steps run over
// each. A key or click closes the open board, and Turn then lets the pump open whatever follows,
// so the checks on Showing come after Turn. The lists and Setup_Buffers are shared with the
// screens, which is how a test sees what a dialog stored. Each round closes its last board so that
// the next book starts without one.
constexpr i16 BOOK_KEY_ADD = 3, BOOK_KEY_EDIT = 4, BOOK_KEY_DELETE = 5, BOOK_KEY_JOIN = 6,
              BOOK_KEY_TAB = 15, BOOK_KEY_RETURN = 28;
// Here Escape is handed to Key like the other keys, unlike in the in-game fixture, where it
// becomes a close command.
constexpr i16 BOOK_KEY_ESCAPE = 1;

// One book's screens and the ids on them.
struct JoinBookCase {
    const char* name;
    i32 listScreen, addScreen, editScreen, deleteScreen;
    u16 addId, editId, deleteId;
    // Plain function pointers, so one loop can read either list. name0 and value0 take the index
    // of the entry they return.
    i32 (*count)();
    std::string (*name0)(i32 i);
    std::string (*value0)(i32 i);
    void (*seed)(const char* name, const char* value);
};

// A missing entry gives a text that no test enters, so a wrong index shows up as a failed
// comparison instead of a read through null. The three readers below do the same.
std::string Book_Phone_Name(i32 i) {
    return PhoneList_Get(i) ? PhoneList_Get(i)->name : "<none>";
}
std::string Book_Phone_Number(i32 i) {
    return PhoneList_Get(i) ? PhoneList_Get(i)->number : "<none>";
}
std::string Book_Address_Name(i32 i) {
    return AddressList_Get(i) ? AddressList_Get(i)->name : "<none>";
}
std::string Book_Address_Value(i32 i) {
    return AddressList_Get(i) ? AddressList_Get(i)->address : "<none>";
}
// Puts an entry in the list without the dialogs. The entry is zeroed first, and both texts must
// fit its fields.
void Book_Seed_Phone(const char* name, const char* number) {
    PhoneEntry e{};
    std::strcpy(e.name, name);
    std::strcpy(e.number, number);
    PhoneList_Add(&e);
}
void Book_Seed_Address(const char* name, const char* address) {
    AddressEntry e{};
    std::strcpy(e.name, name);
    std::strcpy(e.address, address);
    AddressList_Add(&e);
}

// Each row keeps the order of the struct's fields: the list, add, edit and delete screens, the
// three button ids, then the functions.
const JoinBookCase JOIN_BOOKS[] = {
    {"phone", SCREEN_JOIN_MODEM, SCREEN_PHONE_ADD, SCREEN_PHONE_EDIT, SCREEN_PHONE_DELETE,
     ID_PHONE_ADD, ID_PHONE_EDIT, ID_PHONE_DELETE, PhoneList_Count, Book_Phone_Name,
     Book_Phone_Number, Book_Seed_Phone},
    {"address", SCREEN_JOIN_TCPIP, SCREEN_ADDRESS_ADD, SCREEN_ADDRESS_EDIT, SCREEN_ADDRESS_DELETE,
     ID_ADDRESS_ADD, ID_ADDRESS_EDIT, ID_ADDRESS_DELETE, AddressList_Count, Book_Address_Name,
     Book_Address_Value, Book_Seed_Address},
};

class JoinBookScreens : public JoinScreensTest {
  protected:
    // Fills the open dialog's two fields and confirms with Enter.
    static void Fill_And_Confirm(const std::string& name, const std::string& value) {
        // Expects an add or edit dialog to be open. Enter only closes the board; the Turn at the
        // end brings the list screen back.
        Type(ID_CONNECT_GAME_NAME, name);
        Type(ID_CONNECT_SECOND_TEXT, value);
        Key(BOOK_KEY_RETURN);
        ASSERT_TRUE(Board_Closed());
        Turn();
    }
};

TEST_F(JoinBookScreens, WithNoLineMarkedEditDeleteAndJoinDoNothingButAddOpensItsDialog) {
    for (const JoinBookCase& b : JOIN_BOOKS) {
        SCOPED_TRACE(b.name);
        Open(b.listScreen);
        ASSERT_EQ(Showing(), b.listScreen);
        EXPECT_TRUE(Lines().empty());
        // The board staying open is the sign that a key did nothing. Enter is tried too, because
        // on a list it joins the marked line.
        for (i16 key : {BOOK_KEY_EDIT, BOOK_KEY_DELETE, BOOK_KEY_JOIN, BOOK_KEY_RETURN}) {
            Key(key);
            EXPECT_FALSE(Board_Closed()) << "key " << key;
        }
        // The cast gives the list a single element type, which the loop needs to work out its own.
        for (u16 id : {b.editId, b.deleteId, static_cast<u16>(ID_CONNECT_CONFIRM)}) {
            Click(Find(id));
            EXPECT_FALSE(Board_Closed()) << "button " << id;
        }
        Key(BOOK_KEY_ADD);
        ASSERT_TRUE(Board_Closed());
        Turn();
        EXPECT_EQ(Showing(), b.addScreen);
        Key(BOOK_KEY_ESCAPE);
        Turn();
        EXPECT_EQ(Showing(), b.listScreen) << "cancel goes back to the list";
        EXPECT_EQ(b.count(), 0);
        // Cancel has reopened the list screen, so it is closed here before the next book's screen
        // opens.
        Close_Panel(Main_Board());
    }
}

TEST_F(JoinBookScreens, EntriesAreAddedEditedAndDeletedThroughTheDialogs) {
    for (const JoinBookCase& b : JOIN_BOOKS) {
        SCOPED_TRACE(b.name);
        Open(b.listScreen);
        // Added: nothing checks the form of what was typed, it is only data.
        Key(BOOK_KEY_ADD);
        Turn();
        ASSERT_EQ(Showing(), b.addScreen);
        EXPECT_EQ(Field_Text(ID_CONNECT_GAME_NAME), "");
        // Comes back unchanged in the check on value0 below: the text is stored as typed.
        Fill_And_Confirm("Home", "10.0.0.1; rm -rf /");
        ASSERT_EQ(Showing(), b.listScreen);
        Key(BOOK_KEY_ADD);
        Turn();
        Fill_And_Confirm("Club", "555-0100");
        ASSERT_EQ(b.count(), 2);
        EXPECT_EQ(b.name0(0), "Home");
        EXPECT_EQ(b.value0(0), "10.0.0.1; rm -rf /");
        EXPECT_EQ(Lines(), (std::vector<std::string>{"Home", "Club"}));
        EXPECT_EQ(Marked(), "Home") << "the first line is marked";

        // Edited: the second entry, shown in the fields when the dialog opens.
        Click(Line("Club"));
        Key(BOOK_KEY_EDIT);
        ASSERT_TRUE(Board_Closed());
        Turn();
        ASSERT_EQ(Showing(), b.editScreen);
        // Club was added second, so its index is 1. This is the entry that the dialog loads into
        // its fields and writes back.
        EXPECT_EQ(Setup_Buffers.selectedIndex, 1);
        EXPECT_EQ(Field_Text(ID_CONNECT_GAME_NAME), "Club");
        EXPECT_EQ(Field_Text(ID_CONNECT_SECOND_TEXT), "555-0100");
        Fill_And_Confirm("Pub", "555-0199");
        EXPECT_EQ(b.name0(1), "Pub");
        EXPECT_EQ(b.value0(1), "555-0199");
        EXPECT_EQ(b.name0(0), "Home") << "the other entry is untouched";

        // Deleted: cancel keeps the entry, the delete button takes it.
        Click(Line("Home"));
        Key(BOOK_KEY_DELETE);
        Turn();
        ASSERT_EQ(Showing(), b.deleteScreen);
        Key(BOOK_KEY_ESCAPE);
        Turn();
        // Still two entries: cancelling the dialog removed nothing.
        EXPECT_EQ(b.count(), 2);
        // No line is clicked again, because Home is marked when the list comes back after the
        // cancel.
        Key(BOOK_KEY_DELETE);
        Turn();
        Key(BOOK_KEY_RETURN);
        Turn();
        ASSERT_EQ(Showing(), b.listScreen);
        ASSERT_EQ(b.count(), 1);
        // Pub moves from index 1 to 0 once Home is gone.
        EXPECT_EQ(b.name0(0), "Pub") << "the gap is closed";
        EXPECT_EQ(Lines(), std::vector<std::string>{"Pub"});
        Close_Panel(Main_Board());
    }
}

TEST_F(JoinBookScreens, TabGoesBetweenTheNameAndTheNumberFields) {
    Open(SCREEN_ADDRESS_ADD);
    // A field has an edit box only while it is being typed in, so the pointer tells which of the
    // two is open.
    const auto open = [](u16 id) { return Field(id)->editBox != nullptr; };
    ASSERT_TRUE(open(ID_CONNECT_GAME_NAME)) << "the first field opens with the dialog";
    ASSERT_FALSE(open(ID_CONNECT_SECOND_TEXT));
    Type(ID_CONNECT_GAME_NAME, "Home");
    Key(BOOK_KEY_TAB);
    EXPECT_FALSE(open(ID_CONNECT_GAME_NAME));
    EXPECT_TRUE(open(ID_CONNECT_SECOND_TEXT));
    EXPECT_EQ(Field_Text(ID_CONNECT_GAME_NAME), "Home") << "the text typed stays";
    // With two fields, a second Tab leads back to the first.
    Key(BOOK_KEY_TAB);
    EXPECT_TRUE(open(ID_CONNECT_GAME_NAME));
    EXPECT_FALSE(open(ID_CONNECT_SECOND_TEXT));
    // With neither open, Tab opens the name field.
    const Control* panel = Find(ID_CONNECT_PANEL);
    // A press on the bare panel, 300 pixels below its top, takes the typing away from the fields
    // and leaves neither open.
    frametest::pending.push_back(
        uitest::Event(IK_LEFT_DOWN, panel->Left() + 5, panel->Top() + 300));
    Run_Input();
    ASSERT_FALSE(open(ID_CONNECT_GAME_NAME));
    Key(BOOK_KEY_TAB);
    EXPECT_TRUE(open(ID_CONNECT_GAME_NAME));
    // None of the Tabs closed the dialog.
    EXPECT_FALSE(Board_Closed());
}

TEST_F(JoinBookScreens, ADialThatFindsNoSessionWithinThirtySecondsShowsTheModemStatus) {
    // The modem answers; no session comes (the session layer is not
    // connected), so the search runs out on the driven clock.
    Network_Hooks.netTransportConnect = [](NetConnection c) {
        EXPECT_EQ(c.kind, CONNECT_MODEM);
        EXPECT_STREQ(c.text, "555-0100");
        return 1;
    };
    // Added before the screen opens, so that Club is its first line and therefore already marked
    // when Enter dials.
    Book_Seed_Phone("Club", "555-0100");
    Open(SCREEN_JOIN_MODEM);
    ASSERT_EQ(Net_Transport.ready, 1) << "the screen opens the transport";
    // Taken before the key, so the difference covers the whole search. Unsigned subtraction stays
    // right even if the clock wraps round in between.
    const u32 start = timeGetTime();
    Key(BOOK_KEY_RETURN);
    ASSERT_TRUE(Board_Closed());
    // The search runs inside this turn, after the list's board has closed.
    Turn();
    EXPECT_GE(timeGetTime() - start, MODEM_SEARCH_LIMIT_MS);
    // Allows one second over the limit, so a search that runs on much longer fails as well.
    EXPECT_LT(timeGetTime() - start, MODEM_SEARCH_LIMIT_MS + 1000);
    // Guards the call to back below, which needs at least one record.
    ASSERT_FALSE(opened.empty());
    // The last screen opened is the error box, with the modem's status as its text and the modem
    // screen as the caller it returns to.
    EXPECT_EQ(opened.back(),
              (Opened{SCREEN_ERROR_BOX, SCREEN_JOIN_MODEM, GetErrorMsg(TEXT_STATUS_MODEM)}));
    EXPECT_STREQ(Setup_Buffers.workingPhone.value, "555-0100");
    // The waiting text was put up once, and the 0 after it shows that it was taken down again.
    EXPECT_EQ(waits, (std::vector<i32>{TEXT_WAIT_MODEM, 0}));
    EXPECT_EQ(Net_Transport.ready, 1) << "the modem screen keeps its transport";
}

}  // namespace
