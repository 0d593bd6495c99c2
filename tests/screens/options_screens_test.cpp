// The front end's options screens on the shared frame: the renderer named,
// the resolution and sound choices offered as the machine reports them, Esc
// leaving and Enter applying, the profile holding the applied choices after
// exit; and the font chooser with the current face chosen and in view.
#include "screens/options/options_screens.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound/sound_globals.h"
#include "control/text/text_tables.h"
#include "core/shell/graphics_mode.h"
#include "engine/text/font.h"
#include "platform/credential_store.h"
#include "platform/d3d.h"
#include "render3d/d3d/d3d_driver.h"
#include "screens/lists/setup_lists.h"
#include "screens/profile/profile_install.h"
#include "screens/profile/profile_layout.h"
#include "tests/screens/front_frame_fixture.h"
#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_menu_art.h"
#include "tools/demo/demo_panel_draw.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/tree_helpers.h"
#include "ui/pictures/picture.h"

using namespace frametest;

namespace {

// Keyboard scan codes: a digit key's code is one more than the digit, so 1 is 2 and 3 is 4.
constexpr i16 OPT_SCAN_ESC = 1, OPT_SCAN_1 = 2, OPT_SCAN_3 = 4, OPT_SCAN_ENTER = 28;

// Stands in for the game's message table. SetUp copies the pairs to rows 0 to 14, and the tests
// compare labels with these words, so changing a text here changes what they must expect.
const std::pair<i32, const char*> OPT_OPTION_TEXTS[] = {
    {4002, "Apply"},    {4021, "Back"},       {4110, "Renderer"},
    {4111, "Direct3D"}, {4112, "Glide"},      {4113, "Software"},
    {4120, "3D sound"}, {4121, "Off"},        {4122, "Dolby"},
    {4123, "EAX"},      {4124, "A3D"},        {4125, "DirectSound3D"},
    {4126, "Plain 2D"}, {4135, "Resolution"}, {4153, "Choose the menu font"},
};

// The window's own pictures, beside the demo's menu pack: the picture of
// the window and the radio image, off and on.
void OPT_Write_Options_Art(const TempDir& dir) {
    for (const auto& [name, bytes] :
         Demo_Menu_Shape_Files({{"mjopo", 146, 149, 1, "OPTIONS"}}, "OPTART"))
        dir.write(name, bytes);
    // Frame 0 is the radio's off image and frame 1 its on image, each one flat colour over the
    // full 15 x 12 pixels. The order matters, since a chosen button is expected to show frame 1.
    std::vector<DemoFrame> frames;
    for (int on = 0; on < 2; ++on) {
        Canvas c(15, 12);
        c.rect(0, 0, 14, 11, on ? 200 : 100);
        frames.push_back(c.pixels());
    }
    dir.write("mjichb.HMX", Panel_Paletted_Set(15, 12, frames));
}

class OptionsScreens : public FrameTest {
  protected:
    // Brings the globals that the options screen reads to a known start: plain 2D sound, no
    // providers and the default graphics mode. The previous sound values are kept for TearDown. A
    // test still has to call one of the Offer helpers before opening the options screen if it
    // depends on a particular driver.
    void SetUp() override {
        FrameTest::SetUp();
        OPT_Write_Options_Art(dir);
        i32 n = 0;
        for (const auto& [id, text] : OPT_OPTION_TEXTS) {
            errorMsgList[n].id = id;
            std::snprintf(errorMsgList[n].text, sizeof errorMsgList[n].text, "%s", text);
            ++n;
        }
        ErrorMsgCount = n;
        std::strcpy(Menu_Font_Face, "NanumGothic");
        ASSERT_EQ(MenuFonts_Create(), 1);
        savedEffects = Effects_On;
        savedChoice = Sound_Output_Choice;
        savedProviders = Provider_Count;
        Effects_On = 1;
        Sound_Output_Choice = OUTPUT_CHOICE_2D;
        // No 3D providers found: only off and plain 2D are offered.
        Provider_Count = -1;
        Game_Graphics_Mode = DEFAULT_GAME_MODE;
        // The two screen rows are emptied first, so that a screen can open only through what
        // Install_OptionsScreens puts there, not through a row left from an earlier test.
        for (i32 id : {SCREEN_OPTIONS, SCREEN_FONT_CHOOSER}) ScreenTable[id] = ScreenRow{};
        Install_OptionsScreens();
    }
    // A board still open, for example after a failed assertion, is closed before the fonts are
    // freed, because its text pictures use them.
    void TearDown() override {
        if (Control* board = Main_Board()) Close_Panel(board);
        MenuFonts_Free();
        Menu_Font_Face[0] = 0;
        std::memset(errorMsgList, 0, sizeof errorMsgList);
        ErrorMsgCount = 0;
        Effects_On = savedEffects;
        Sound_Output_Choice = savedChoice;
        Provider_Count = savedProviders;
        Game_Graphics_Mode = DEFAULT_GAME_MODE;
        Set_Screen_Layout(DEFAULT_GAME_MODE);
        Driver_Type = DRIVER_NONE;
        std::memset(Driver_Mode_Lists, 0, sizeof Driver_Mode_Lists);
        Platform_D3D_Reset();
        D3D_State = D3DDriverState{};
        // The profile is made with new by the test that needs one and belongs to this fixture from
        // then on. In the other tests the pointer is null and the delete does nothing.
        delete User_Profile;
        User_Profile = nullptr;
        // The store is a local object of the test and no longer exists at this point, so the
        // pointer to it must not stay behind.
        Set_Credential_Store(nullptr);
        unsetenv("XDG_CONFIG_HOME");
        FrameTest::TearDown();
    }

    // Direct3D on a display whose driver lists 640 x 480 only.
    static void Offer_Direct3D_640_Only() {
        // Works from the default display with its first driver cut down to a single mode, then
        // runs the real detection on it, so the mode list is filled the way the game fills it.
        D3DConfig config = Platform_D3D_Default_Config();
        config.drivers[0].modes = {{640, 480, 16}};
        Platform_D3D_Configure(config);
        D3D_State = D3DDriverState{};
        // The lists are indexed by driver type minus one, here and in the software helper.
        DriverModeList& list = Driver_Mode_Lists[DRIVER_DIRECT3D - 1];
        list.available = D3D_Detect(list.modes, &list.count);
        ASSERT_EQ(list.available, 1);
        ASSERT_EQ(list.count, 1);
        Driver_Type = DRIVER_DIRECT3D;
        // Comes last because the flags are worked out from the driver type and the mode list set
        // above. The screen then uses them to decide which choices are disabled.
        ASSERT_EQ(Options_InitDeviceFlags(), 1);
    }
    // The software driver with both resolutions, and a Dolby provider.
    static void Offer_Software_Both() {
        // Written by hand instead of detected: available, two mode numbers and a count of 2.
        Driver_Mode_Lists[DRIVER_SOFTWARE - 1] = DriverModeList{1, {2, 5}, 2};
        Driver_Type = DRIVER_SOFTWARE;
        ASSERT_EQ(Options_InitDeviceFlags(), 1);
        // Has to follow Options_InitDeviceFlags, which clears this flag while Provider_Count is
        // -1, as SetUp leaves it. Set any earlier, Dolby would be disabled again.
        Device_Flags[DEVICE_FLAG_DOLBY] = 1;
    }

    // Goes through the panel manager like the game does, so the installed screen row is tested
    // too. Gives null when the panel does not start.
    static Control* Open(i32 id) {
        SetNextPanel(id, 0);
        return PanelManagerStartPanel() ? Main_Board() : nullptr;
    }
    // NextPanelId is cleared before the panel is ended, so that the value a test reads afterwards
    // was set by the ending itself and is not left over from opening the screen.
    static void End() {
        ASSERT_NE(Main_Board(), nullptr);
        ASSERT_EQ(Main_Board()->state, PANEL_FINISHED);
        NextPanelId = NO_PANEL;
        PanelManagerEndPanel();
    }
    // The cast is unchecked: the id must belong to a button. An id that is not on the board gives
    // null.
    static StateButton* Button(i32 id) {
        return static_cast<StateButton*>(FindCtrl(Main_Board(), static_cast<u16>(id)));
    }
    // Valid only for a control whose picture is a text, since nothing checks the picture's type.
    static std::string Text_Of(Control* c) {
        return static_cast<const TextPicture*>(c->picture)->text;
    }
    // The ids of the radios of a group that are chosen, and of those that
    // are disabled.
    static std::vector<i32> Chosen(u16 group) {
        std::vector<i32> out;
        // Nonzero stateIndex means chosen. The ids come out in child order, and the group itself
        // must exist because the result of the search is used at once.
        for (Control* c = FindCtrl(Main_Board(), group)->FirstChild(); c; c = c->next)
            if (static_cast<StateButton*>(c)->stateIndex != 0) out.push_back(c->id);
        return out;
    }
    // Looks at the control's state where Chosen looks at stateIndex, so the two lists are
    // independent of each other and each can be checked alone.
    static std::vector<i32> Disabled(u16 group) {
        std::vector<i32> out;
        for (Control* c = FindCtrl(Main_Board(), group)->FirstChild(); c; c = c->next)
            if (c->state == STATE_DISABLED) out.push_back(c->id);
        return out;
    }

    i32 savedEffects = 0, savedChoice = 0, savedProviders = 0;
};

TEST_F(OptionsScreens, ADriverOfferingOnly640ShowsTheOtherDisabledAndTheCurrentChoices) {
    Offer_Direct3D_640_Only();
    Control* board = Open(SCREEN_OPTIONS);
    ASSERT_NE(board, nullptr);
    // The window stands in the side frame's neutral place.
    Control* side = FindCtrl(board, ID_SIDE_FRAME);
    ASSERT_NE(side->FirstChild(), nullptr);
    EXPECT_EQ(side->FirstChild()->id, ID_OPTIONS_WINDOW);
    // The expected position is that of the side frame on the whole board, and the window with its
    // 17 children is the frame's first child.
    EXPECT_EQ(side->Left(), 414);
    EXPECT_EQ(side->Top(), 150);
    EXPECT_EQ(side->FirstChild()->ChildCount(), 17);
    EXPECT_EQ(Text_Of(FindCtrl(board, ID_RENDERER_NAME)), "Direct3D");
    EXPECT_EQ(Text_Of(FindCtrl(board, 8)), "Off");
    EXPECT_EQ(Text_Of(FindCtrl(board, 13)), "Dolby");
    // These are the values while the screen is open. The first goes back to 0 once the panel has
    // ended, which the test of the endings checks.
    EXPECT_EQ(Front_End_Modes[0], 1);
    EXPECT_EQ(Front_End_Modes[1], 2);
    EXPECT_EQ(Front_End_Modes[2], 1);

    // The default game mode counts as 640, so that radio is chosen. 800 is disabled because the
    // driver's list lacks it.
    EXPECT_EQ(Chosen(ID_RESOLUTION_CHOICE), std::vector<i32>{RESOLUTION_640});
    EXPECT_EQ(Disabled(ID_RESOLUTION_CHOICE), std::vector<i32>{RESOLUTION_800});
    EXPECT_EQ(Button(RESOLUTION_640)->frame, 1);
    EXPECT_EQ(Chosen(ID_PROVIDER_CHOICE), std::vector<i32>{SOUND_OUTPUT_2D});
    // With a provider count of -1 the four 3D outputs are disabled, which leaves off and plain 2D
    // to choose from.
    EXPECT_EQ(Disabled(ID_PROVIDER_CHOICE), (std::vector<i32>{1043, 1044, 1045, 1046}));

    // The disabled choice cannot be taken; an offered one can.
    Click(Button(RESOLUTION_800));
    EXPECT_EQ(Chosen(ID_RESOLUTION_CHOICE), std::vector<i32>{RESOLUTION_640});
    // A click on a disabled radio must also leave the old choice standing, not just fail to choose
    // the new one.
    Click(Button(SOUND_OUTPUT_DOLBY));
    EXPECT_EQ(Chosen(ID_PROVIDER_CHOICE), std::vector<i32>{SOUND_OUTPUT_2D});
    Click(Button(SOUND_OUTPUT_OFF));
    EXPECT_EQ(Chosen(ID_PROVIDER_CHOICE), std::vector<i32>{SOUND_OUTPUT_OFF});
}

TEST_F(OptionsScreens, EscLeavesWithoutApplyingEnterAppliesAndTheProfileKeepsIt) {
    // Sends the saved profile into the test's own folder; the path loaded at the end lies below
    // it.
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    MemoryCredentialStore store;
    Set_Credential_Store(&store);
    User_Profile = new UserProfile;
    User_Profile->Init();
    Offer_Software_Both();

    ASSERT_NE(Open(SCREEN_OPTIONS), nullptr);
    EXPECT_EQ(Text_Of(FindCtrl(Main_Board(), ID_RENDERER_NAME)), "Software");
    EXPECT_EQ(Disabled(ID_RESOLUTION_CHOICE), std::vector<i32>{});
    // Clicks change only the radios on the board. The globals must keep their old values until the
    // choices are applied, which Esc never does.
    Click(Button(RESOLUTION_800));
    Click(Button(SOUND_OUTPUT_DOLBY));
    EXPECT_EQ(Chosen(ID_RESOLUTION_CHOICE), std::vector<i32>{RESOLUTION_800});
    Key(OPT_SCAN_ESC);
    End();
    EXPECT_EQ(NextPanelId, SCREEN_MAIN_MENU);
    EXPECT_EQ(Game_Graphics_Mode, DEFAULT_GAME_MODE);
    EXPECT_EQ(Sound_Output_Choice, OUTPUT_CHOICE_2D);

    ASSERT_NE(Open(SCREEN_OPTIONS), nullptr);
    // The screen is built again from the globals, so the choices dropped with Esc are gone and
    // have to be clicked once more.
    EXPECT_EQ(Chosen(ID_RESOLUTION_CHOICE), std::vector<i32>{RESOLUTION_640});
    Click(Button(RESOLUTION_800));
    Click(Button(SOUND_OUTPUT_DOLBY));
    Key(OPT_SCAN_ENTER);
    End();
    EXPECT_EQ(NextPanelId, SCREEN_MAIN_MENU);
    EXPECT_EQ(Game_Graphics_Mode, FRONT_END_MODE);
    // Applying takes effect at once: the layout is already 800 wide before any game starts.
    EXPECT_EQ(Layout_Width, 800);
    // Choice 2 is the one that reads as the Dolby radio, so the global and the stored id describe
    // the same output in two numberings.
    EXPECT_EQ(Sound_Output_Choice, 2);
    EXPECT_EQ(Stored_Device_Ids.resolution, RESOLUTION_800);
    EXPECT_EQ(Stored_Device_Ids.soundOutput, SOUND_OUTPUT_DOLBY);

    // The screen shows what was applied.
    ASSERT_NE(Open(SCREEN_OPTIONS), nullptr);
    EXPECT_EQ(Chosen(ID_RESOLUTION_CHOICE), std::vector<i32>{RESOLUTION_800});
    EXPECT_EQ(Chosen(ID_PROVIDER_CHOICE), std::vector<i32>{SOUND_OUTPUT_DOLBY});
    // The 1 key leaves without applying, like Esc, so the values saved next are those of the Enter
    // above.
    Key(OPT_SCAN_1);
    End();

    ASSERT_EQ(Save_User_Profile(0), 1);
    // A second profile object is loaded from the file, so the options checked below come from what
    // was written and not from User_Profile in memory.
    auto back = std::make_unique<UserProfile>();
    back->Init();
    ASSERT_EQ(back->Load(dir.file("config/torv/TORV").c_str()), 1);
    EXPECT_EQ(back->Option(OPTION_RENDERER), RENDERER_SOFTWARE);
    EXPECT_EQ(back->Option(OPTION_RESOLUTION), RESOLUTION_800);
    EXPECT_EQ(back->Option(OPTION_SOUND_PROVIDER), SOUND_OUTPUT_DOLBY);
}

TEST_F(OptionsScreens, EveryEndingLeadsWhereItShould) {
    Offer_Software_Both();
    // Each row ends the screen in one way: a key if it is nonzero, otherwise a button, otherwise a
    // result set by hand. A zero means that the way is not used.
    const struct {
        const char* how;
        i16 key;
        u16 button;
        i32 result;  // set on the board when no control gives it
        i32 next;
        bool applied;
    } endings[] = {
        {"1", OPT_SCAN_1, 0, 0, SCREEN_MAIN_MENU, false},
        {"3", OPT_SCAN_3, 0, 0, SCREEN_MAIN_MENU, true},
        {"back", 0, ID_OPTIONS_BACK, 0, SCREEN_MAIN_MENU, false},
        {"apply", 0, ID_OPTIONS_APPLY, 0, SCREEN_MAIN_MENU, true},
        {"skirmish", 0, CMD_SKIRMISH, 0, SCREEN_SKIRMISH, false},
        {"campaign text", 0, 0, 4321, SCREEN_MAIN_MENU, false},
        {"font chooser", 0, 0, RESULT_FONT_CHOOSER, SCREEN_FONT_CHOOSER, false},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.how);
        Options_SetDevices(&Stored_Device_Ids);
        // An applying round leaves the choice at off. Without this reset the next round would
        // start there and could not show that nothing was applied.
        Sound_Output_Choice = OUTPUT_CHOICE_2D;
        ASSERT_NE(Open(SCREEN_OPTIONS), nullptr);
        // Every round makes the same change, so the sound choice afterwards tells whether the
        // ending applied it: off if so, plain 2D if not.
        Click(Button(SOUND_OUTPUT_OFF));
        if (e.key) {
            Key(e.key);
        } else if (e.button) {
            Click(FindCtrl(Main_Board(), e.button));
        } else {
            // No control on the board gives these results, so the result is written directly and
            // the board closed as a control would close it. 4321 belongs to no known screen and
            // must lead back to the main menu.
            Main_Board()->result = e.result;
            Main_Board()->SetState(STATE_CLOSED, CODE_CLOSED);
        }
        ASSERT_NE(Main_Board(), nullptr);
        ASSERT_EQ(Main_Board()->state, PANEL_FINISHED);
        PanelManagerEndPanel();
        // Leaving for the skirmish or the font chooser drops the unsaved change just as going back
        // does; only Apply and the 3 key keep it.
        EXPECT_EQ(NextPanelId, e.next);
        EXPECT_EQ(Sound_Output_Choice, e.applied ? OUTPUT_CHOICE_OFF : OUTPUT_CHOICE_2D);
        EXPECT_EQ(Front_End_Modes[0], 0);
        // Clears the screen just reached so that it is not carried into the next round.
        NextPanelId = NO_PANEL;
    }
}

// Boards built from pieces of the window: what Options_Init and the apply
// callback need of it.
TEST_F(OptionsScreens, InitAndApplyRefuseABoardWithoutItsPieces) {
    Offer_Software_Both();
    using uitest::Desc;
    const ControlDesc radios[] = {Desc(RESOLUTION_640, CT_RADIO_BUTTON, 0, 0, 10, 10),
                                  Desc(RESOLUTION_800, CT_RADIO_BUTTON, 0, 20, 10, 10)};
    // Has the id of the current resolution but is no radio button, which Options_Init must notice
    // and refuse.
    const ControlDesc plain[] = {Desc(RESOLUTION_640, CT_CONTROL, 0, 0, 10, 10)};
    // Offers 800 alone while the current mode counts as 640, so no radio matches the current
    // resolution.
    const ControlDesc other[] = {Desc(RESOLUTION_800, CT_RADIO_BUTTON, 0, 0, 10, 10)};
    const ControlDesc providers[] = {Desc(SOUND_OUTPUT_2D, CT_RADIO_BUTTON, 0, 0, 10, 10)};
    ControlDesc label = Desc(ID_RENDERER_NAME, CT_CONTROL, 0, 0, 90, 17, PT_TEXT);
    label.loaded = &MenuFont;
    label.label = "";
    // Same id and size as the label above but without a text picture, so there is nothing to write
    // the renderer's name into.
    const ControlDesc colourLabel = Desc(ID_RENDERER_NAME, CT_CONTROL, 0, 0, 90, 17);
    const ControlDesc apply = Desc(ID_OPTIONS_APPLY, CT_PUSH_BUTTON, 0, 300, 20, 20);
    auto group = [](u16 id, const ControlDesc* c, i32 n) {
        return uitest::Box_Of(id, 100, 100, 40, 80, c, n);
    };
    // Each case is a window with some pieces left out or replaced. init and apply are the expected
    // return values, and apply is checked only where the case includes the button. With no radio
    // for the current resolution, Options_Init still returns 1 but chooses no provider, and
    // applying with nothing chosen succeeds.
    const struct {
        const char* what;
        std::vector<ControlDesc> children;
        i32 init;
        std::vector<i32> providersChosen;
        i32 apply;
    } cases[] = {
        {"whole",
         {label, group(ID_RESOLUTION_CHOICE, radios, 2), group(ID_PROVIDER_CHOICE, providers, 1),
          apply},
         1,
         {SOUND_OUTPUT_2D},
         1},
        {"no label", {group(ID_RESOLUTION_CHOICE, radios, 2)}, 0, {}, 0},
        {"label not a text", {colourLabel, group(ID_RESOLUTION_CHOICE, radios, 2)}, 0, {}, 0},
        {"no resolutions", {label, group(ID_PROVIDER_CHOICE, providers, 1), apply}, 0, {}, 0},
        {"no current resolution",
         {label, group(ID_RESOLUTION_CHOICE, other, 1), group(ID_PROVIDER_CHOICE, providers, 1),
          apply},
         1,
         {},
         1},
        {"current resolution no button",
         {label, group(ID_RESOLUTION_CHOICE, plain, 1), group(ID_PROVIDER_CHOICE, providers, 1)},
         0,
         {},
         0},
        {"no providers", {label, group(ID_RESOLUTION_CHOICE, radios, 2), apply}, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ControlDesc window =
            uitest::Box_Of(ID_OPTIONS_WINDOW, 0, 0, 367, 375, c.children.data(),
                           static_cast<i32>(c.children.size()));
        const ControlDesc rootDesc = uitest::Box_Of(0, 0, 0, 800, 600, &window, 1);
        // A new board is built for each case and freed at the end of the round, so no radio stays
        // chosen from the case before.
        std::unique_ptr<Control> root(rootDesc.CreateControl(0));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Options_Init(&rootDesc, root.get()), c.init);
        if (Control* providerGroup = FindCtrl(root.get(), ID_PROVIDER_CHOICE)) {
            const Control* chosen = Find_Checked_Item(providerGroup);
            // Turned into a list so that nothing chosen and the wrong one chosen both show up as a
            // plain difference.
            EXPECT_EQ(chosen ? std::vector<i32>{chosen->id} : std::vector<i32>{},
                      c.providersChosen);
        }
        Control* button = FindCtrl(root.get(), ID_OPTIONS_APPLY);
        if (!button) continue;
        // A code other than the activation must be passed by with 0, before the real one is tried
        // on the same button.
        EXPECT_EQ(Options_Apply_Callback(nullptr, button, CODE_PASS), 0);
        EXPECT_EQ(Options_Apply_Callback(nullptr, button, CODE_ACTIVATED), c.apply);
        // The result goes to the topmost board, not to the button or the window, and stays 0 when
        // the apply is refused.
        EXPECT_EQ(root->result, c.apply ? ID_OPTIONS_APPLY : 0);
    }
    // Another control's code 6 is not an apply.
    const ControlDesc lone = Desc(7, CT_PUSH_BUTTON, 0, 0, 10, 10);
    std::unique_ptr<Control> other7(lone.CreateControl(0));
    // For a control that is not the apply button the callback returns 1 but writes no result.
    EXPECT_EQ(Options_Apply_Callback(nullptr, other7.get(), CODE_ACTIVATED), 1);
    EXPECT_EQ(other7->result, 0);
    EXPECT_EQ(Options_Init(nullptr, nullptr), 0);
}

// Runs on the same fixture, with the menu fonts already made by SetUp. Its helpers read the list
// on the open board, so they may be called only while the font chooser is open.
class FontChooser : public OptionsScreens {
  protected:
    static Control* List() { return FindCtrl(Main_Board(), ID_FONT_LIST); }
    // Looks at the line's top left corner alone, edges included, so a line cut off by the bottom
    // of the list still counts as in view.
    static bool In_View(const Control* line) {
        const Control* list = List();
        return line->Top() >= list->Top() && line->Top() <= list->Bottom() &&
               line->Left() >= list->Left() && line->Left() <= list->Right();
    }
    static std::vector<std::string> Chosen_Lines() {
        std::vector<std::string> out;
        for (Control* c = List()->FirstChild(); c; c = c->next)
            if (static_cast<StateButton*>(c)->stateIndex != 0) out.push_back(Text_Of(c));
        return out;
    }
    // Follows the MenuFont handle to its glyph cache to learn which face the font was really built
    // from, as Menu_Font_Face only holds the wanted name. A missing font or cache gives a name
    // that matches no expected face.
    static std::string Menu_Font_Made_From() {
        const Font* font = Font_Record(MenuFont);
        return font && font->glyphCache ? font->glyphCache->faceName : "(none)";
    }
};

TEST_F(FontChooser, TheCurrentFaceIsChosenAndScrolledIntoViewFarDownTheList) {
    ASSERT_EQ(FontFaces_Scan(), 1);
    // More faces than the list shows at once.
    ASSERT_GT(FontFaces_Count(), 15);
    const std::string last = FontFaces_Get(FontFaces_Count() - 1);
    std::snprintf(Menu_Font_Face, sizeof Menu_Font_Face, "%s", last.c_str());
    ASSERT_NE(Open(SCREEN_FONT_CHOOSER), nullptr);
    EXPECT_EQ(List()->ChildCount(), FontFaces_Count());
    EXPECT_EQ(Chosen_Lines(), std::vector<std::string>{last});
    Control* chosen = Find_Checked_Item(List());
    EXPECT_TRUE(In_View(chosen));
    // The first line being out of view proves that the list scrolled, and that it is not simply
    // showing everything.
    EXPECT_FALSE(In_View(List()->FirstChild()));
    EXPECT_EQ(Front_End_Modes[1], 2);

    Key(OPT_SCAN_ENTER);
    End();
    EXPECT_EQ(NextPanelId, SCREEN_OPTIONS);
    EXPECT_EQ(std::string(Menu_Font_Face), last);
    EXPECT_EQ(Menu_Font_Made_From(), last);
}

TEST_F(FontChooser, EnterWithNoFaceChosenRebuildsTheFontsWithTheCurrentFace) {
    // Not a name the list shows, though fonts can be made from it.
    std::strcpy(Menu_Font_Face, "nanumgothic");
    ASSERT_NE(Open(SCREEN_FONT_CHOOSER), nullptr);
    // The list compares names with their case: nanumgothic is not NanumGothic, so no line is
    // chosen and the list stays at its top.
    EXPECT_EQ(Chosen_Lines(), std::vector<std::string>{});
    EXPECT_TRUE(In_View(List()->FirstChild()));
    Key(OPT_SCAN_ENTER);
    End();
    EXPECT_EQ(NextPanelId, SCREEN_OPTIONS);
    EXPECT_STREQ(Menu_Font_Face, "nanumgothic");
    // SetUp made the fonts while the name was NanumGothic, so the lower-case name in the cache
    // shows that Enter rebuilt them even with no line chosen.
    EXPECT_EQ(Menu_Font_Made_From(), "nanumgothic");
    EXPECT_NE(Font_Record(MenuFont), nullptr);
}

TEST_F(FontChooser, TheArrowsAndTheWheelScrollTheList) {
    // A name that matches no line leaves the list at its first row, so there is room to scroll
    // down by one.
    std::strcpy(Menu_Font_Face, "nanumgothic");
    ASSERT_NE(Open(SCREEN_FONT_CHOOSER), nullptr);
    Control* first = List()->FirstChild();
    const i32 top = first->Top();
    // One step is one row. Measuring it from two neighbouring lines keeps the test free of the
    // font's height.
    const i32 pitch = first->next->Top() - top;
    Click(FindCtrl(Main_Board(), ID_FONT_SCROLL_DOWN));
    EXPECT_EQ(first->Top(), top - pitch);
    Click(FindCtrl(Main_Board(), ID_FONT_SCROLL_UP));
    EXPECT_EQ(first->Top(), top);
    // The event lies 5 pixels inside the list's corner, so the wheel turns over the list and not
    // elsewhere on the board.
    InputEvent wheel = uitest::Event(IK_WHEEL, static_cast<i16>(List()->Left() + 5),
                                     static_cast<i16>(List()->Top() + 5));
    wheel.param = 0xFFFF;  // one notch towards the later rows
    // Queued like real input and handled by Run_Input. After the arrows brought the list back to
    // the top, one notch must move it exactly one row.
    pending.push_back(wheel);
    Run_Input();
    EXPECT_EQ(first->Top(), top - pitch);
}

TEST_F(FontChooser, AClickedFaceIsTakenAndEscKeepsTheFonts) {
    ASSERT_NE(Open(SCREEN_FONT_CHOOSER), nullptr);
    Control* second = List()->FirstChild()->next;
    ASSERT_NE(second, nullptr);
    const std::string face = Text_Of(second);
    Click(second);
    EXPECT_EQ(Chosen_Lines(), std::vector<std::string>{face});
    // Noted after the click but before leaving, so the check after Esc compares against the fonts
    // as they stood with a new line chosen.
    const std::string made = Menu_Font_Made_From();
    Key(OPT_SCAN_ESC);
    End();
    EXPECT_EQ(NextPanelId, SCREEN_OPTIONS);
    EXPECT_STREQ(Menu_Font_Face, "NanumGothic");
    EXPECT_EQ(Menu_Font_Made_From(), made);

    ASSERT_NE(Open(SCREEN_FONT_CHOOSER), nullptr);
    // Esc dropped the earlier choice, so the line is clicked again. This time the take button ends
    // the screen, and both the name and the fonts must follow the chosen face.
    Click(List()->FirstChild()->next);
    Click(FindCtrl(Main_Board(), ID_FONT_TAKE));
    End();
    EXPECT_EQ(std::string(Menu_Font_Face), face);
    EXPECT_EQ(Menu_Font_Made_From(), face);
}

}  // namespace
