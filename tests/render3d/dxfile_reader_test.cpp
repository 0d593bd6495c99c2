// The text .X reader behind the DirectX file calls: objects and their packed
// data, children and references, what is skipped and what is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dxfile.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/x_writer.h"

namespace {

// Gives each test a reader with the standard templates registered. A test opens one text through
// Open, walks it with All and Children, and leaves every collected object in held for TearDown to
// release.
class DxFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(DirectXFileCreate(&file), DXFILE_OK);
        // Objects whose template is not registered are skipped, so without this call the
        // enumerations here would come back empty.
        ASSERT_EQ(file->RegisterTemplates(D3DRM_XTEMPLATES, D3DRM_XTEMPLATE_BYTES), DXFILE_OK);
    }
    void TearDown() override {
        // Held objects go first, then the enumerator, then the file that made it. An object may
        // stand in held twice, once from the enumeration and once from QueryInterface; each entry
        // gives back its own reference.
        for (IDirectXFileObject* o : held) o->Release();
        if (objects) objects->Release();
        file->Release();
    }

    // Rewrites the same T.X each time and overwrites objects without releasing it, so a test that
    // opens more than once must release the previous enumerator first.
    HRESULT Open(const std::string& text) {
        dir.write("T.X", text);
        return file->CreateEnumObject(dir.file("T.X").c_str(), DXFILELOAD_FROMFILE, &objects);
    }
    // The top-level objects until the enumeration ends, and how it ends.
    std::vector<IDirectXFileData*> All(HRESULT* end) {
        std::vector<IDirectXFileData*> out;
        IDirectXFileData* d = nullptr;
        // The result that stops the loop stays in *end: DXFILEERR_NOMOREOBJECTS after a complete
        // file, or the code of the fault that cut it short.
        while ((*end = objects->GetNextDataObject(&d)) == DXFILE_OK) {
            held.push_back(d);
            out.push_back(d);
        }
        return out;
    }
    // Collects data objects and references alike; callers tell them apart with QueryInterface. Any
    // result but DXFILE_OK ends the walk, so a failure looks the same as the last child.
    std::vector<IDirectXFileObject*> Children(IDirectXFileData* d) {
        std::vector<IDirectXFileObject*> out;
        IDirectXFileObject* o = nullptr;
        while (d->GetNextObject(&o) == DXFILE_OK) {
            held.push_back(o);
            out.push_back(o);
        }
        return out;
    }
    // An object without a name gives an empty string, while a failed call gives "?", so the two
    // stay distinct in comparisons. The buffer holds names of up to 79 characters and their
    // terminator.
    static std::string Name(IDirectXFileObject* o) {
        char buffer[80];
        DWORD size = sizeof buffer;
        return o->GetName(buffer, &size) == DXFILE_OK ? buffer : "?";
    }
    static const GUID& Type(IDirectXFileData* d) {
        const GUID* type = nullptr;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_EQ(d->GetType(&type), DXFILE_OK);
        return *type;
    }
    // A null member name asks for the packed data of the whole object. The bytes are copied, so
    // the result can be compared by value and does not depend on the object's lifetime.
    static std::vector<u8> Data(IDirectXFileData* d) {
        DWORD size = 0;
        void* data = nullptr;
        EXPECT_EQ(d->GetData(nullptr, &size, &data), DXFILE_OK);
        const u8* p = static_cast<const u8*>(data);
        return std::vector<u8>(p, p + size);
    }

    TempDir dir;
    IDirectXFile* file = nullptr;
    // Null while nothing is open; TearDown relies on that to know whether there is an enumerator
    // to release.
    IDirectXFileEnumObject* objects = nullptr;
    // Each entry owns one reference.
    std::vector<IDirectXFileObject*> held;
};

// Builds the expected bytes, four per value with no padding, in the machine's own byte order. On a
// little-endian machine {D, 1}, {F, 0.25} becomes 01 00 00 00 00 00 80 3E. A double holds every
// u32 exactly, so one value type serves both kinds.
std::vector<u8> Packed(std::initializer_list<std::pair<bool, double>> values) {
    std::vector<u8> out;
    for (auto [isFloat, v] : values) {
        u8 b[4];
        if (isFloat) {
            float f = static_cast<float>(v);
            std::memcpy(b, &f, 4);
        } else {
            u32 d = static_cast<u32>(v);
            std::memcpy(b, &d, 4);
        }
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

// Short tags for the tables below: F packs a value as a float, D as an unsigned integer.
constexpr bool F = true, D = false;

TEST_F(DxFileTest, MembersArePackedInTemplateOrderWithArraysInline) {
    XMeshData mesh;
    mesh.name = "tri";
    mesh.vertices = {{0, 1, 2}, {3.5f, -4, 5e-3f}, {6, 7, 8}};
    // Faces of different lengths, so that the second can only be read correctly if each face
    // carries its own corner count.
    mesh.faces = {{0, 1, 2}, {2, 1, 0, 1}};
    mesh.texCoords = {{0.25f, 0.75f}};
    XMaterialData m;
    m.faceColor = {0.5f, 0.25f, 1, 1};
    // The inner quotes have to survive both writing and reading; the last check of the test
    // compares them.
    m.texture = "wood \"old\".bmp";
    mesh.faceMaterials = {0, 0};
    mesh.materials = {m};
    ASSERT_EQ(Open(XWriter().templates().mesh(mesh).str()), DXFILE_OK);
    HRESULT end;
    std::vector<IDirectXFileData*> top = All(&end);
    EXPECT_EQ(end, DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(top.size(), 1u);  // the Header object's template is not registered
    EXPECT_EQ(Name(top[0]), "tri");
    EXPECT_TRUE(Type(top[0]) == TID_D3DRMMesh);
    // Vertex count 3 and nine floats, then face count 2, then 3 with its three corners and 4 with
    // its four: 20 values, 80 bytes. The texture coordinates and materials are no part of this
    // block, since they are child objects.
    EXPECT_EQ(Data(top[0]), Packed({{D, 3}, {F, 0}, {F, 1}, {F, 2}, {F, 3.5}, {F, -4}, {F, 5e-3},
                                    {F, 6}, {F, 7}, {F, 8}, {D, 2}, {D, 3},   {D, 0},  {D, 1},
                                    {D, 2}, {D, 4}, {D, 2}, {D, 1}, {D, 0},   {D, 1}}));

    std::vector<IDirectXFileObject*> parts = Children(top[0]);
    ASSERT_EQ(parts.size(), 2u);
    void* p = nullptr;
    // The interface comes with a reference of its own, on top of the one Children stored, so it is
    // added to held as well.
    ASSERT_EQ(parts[0]->QueryInterface(IID_IDirectXFileData, &p), DXFILE_OK);
    auto* coords = static_cast<IDirectXFileData*>(p);
    held.push_back(coords);
    EXPECT_TRUE(Type(coords) == TID_D3DRMMeshTextureCoords);
    EXPECT_EQ(Data(coords), Packed({{D, 1}, {F, 0.25}, {F, 0.75}}));
    // An object answers to one of the two interfaces only; ReferencesResolveByNameOrIdentifier
    // checks the opposite refusal.
    EXPECT_EQ(parts[0]->QueryInterface(IID_IDirectXFileDataReference, &p), DXFILEERR_NOINTERFACE);

    ASSERT_EQ(parts[1]->QueryInterface(IID_IDirectXFileData, &p), DXFILE_OK);
    auto* list = static_cast<IDirectXFileData*>(p);
    held.push_back(list);
    // One material, two face entries, and both faces using material 0. The material itself follows
    // as a child.
    EXPECT_EQ(Data(list), Packed({{D, 1}, {D, 2}, {D, 0}, {D, 0}}));
    std::vector<IDirectXFileObject*> materials = Children(list);
    ASSERT_EQ(materials.size(), 1u);
    ASSERT_EQ(materials[0]->QueryInterface(IID_IDirectXFileData, &p), DXFILE_OK);
    auto* material = static_cast<IDirectXFileData*>(p);
    held.push_back(material);
    // Eleven floats: four of face colour, one of power, three of specular and three of emissive
    // colour. Only the face colour was set above, so the rest are zero.
    EXPECT_EQ(Data(material), Packed({{F, 0.5},
                                      {F, 0.25},
                                      {F, 1},
                                      {F, 1},
                                      {F, 0},
                                      {F, 0},
                                      {F, 0},
                                      {F, 0},
                                      {F, 0},
                                      {F, 0},
                                      {F, 0}}));
    std::vector<IDirectXFileObject*> texture = Children(material);
    ASSERT_EQ(texture.size(), 1u);
    ASSERT_EQ(texture[0]->QueryInterface(IID_IDirectXFileData, &p), DXFILE_OK);
    auto* name = static_cast<IDirectXFileData*>(p);
    held.push_back(name);
    std::vector<u8> block = Data(name);
    // A string member is packed as a pointer to its text, not as characters. The pointer is copied
    // out with memcpy because a byte vector is not an array of pointers, and it is followed while
    // the object is still held.
    ASSERT_EQ(block.size(), sizeof(const char*));
    const char* text;
    std::memcpy(&text, block.data(), sizeof text);
    EXPECT_STREQ(text, "wood \"old\".bmp");
}

// Of two objects with one name, a reference finds the first in the file,
// a child before a later top-level object.
TEST_F(DxFileTest, AReferenceFindsTheFirstObjectOfItsName) {
    XFrame inside;
    inside.name = "inside";
    XFrame first;
    first.name = "twin";
    // Only the nested twin gets a child, which is what tells the two apart at the end.
    first.children = {inside};
    XFrame outer;
    outer.name = "outer";
    outer.children = {first};
    XFrame second;
    second.name = "twin";
    XAnimationSet set;
    set.animations.push_back(XAnimation{"twin", "", {}});
    ASSERT_EQ(Open(XWriter().frame(outer).frame(second).animation_set(set).str()), DXFILE_OK);
    HRESULT end;
    std::vector<IDirectXFileData*> top = All(&end);
    // The outer frame, the second twin and the animation set; the first twin is nested and does
    // not appear here.
    ASSERT_EQ(top.size(), 3u);
    std::vector<IDirectXFileObject*> animations = Children(top[2]);
    ASSERT_EQ(animations.size(), 1u);
    void* p = nullptr;
    ASSERT_EQ(animations[0]->QueryInterface(IID_IDirectXFileData, &p), DXFILE_OK);
    auto* animation = static_cast<IDirectXFileData*>(p);
    held.push_back(animation);
    std::vector<IDirectXFileObject*> refs = Children(animation);
    ASSERT_EQ(refs.size(), 1u);
    ASSERT_EQ(refs[0]->QueryInterface(IID_IDirectXFileDataReference, &p), DXFILE_OK);
    auto* ref = static_cast<IDirectXFileDataReference*>(p);
    IDirectXFileData* resolved = nullptr;
    ASSERT_EQ(ref->Resolve(&resolved), DXFILE_OK);
    // Gives back only the reference from QueryInterface; the one from Children is still in held.
    ref->Release();
    held.push_back(resolved);
    EXPECT_EQ(Name(resolved), "twin");
    // One child means the nested twin was found; the top-level twin would give 0.
    EXPECT_EQ(Children(resolved).size(), 1u);
}

TEST_F(DxFileTest, ReferencesResolveByNameOrIdentifier) {
    XFrame target;
    target.name = "arm";
    XFrame unnamed;
    // Without a name this frame can be reached only through its identifier, which the second
    // animation uses.
    unnamed.guid = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
    XFrame root;
    root.name = "body";
    root.children = {target, unnamed};
    XAnimationSet set;
    set.animations.push_back(XAnimation{"arm", "", {}});
    set.animations.push_back(XAnimation{"", unnamed.guid, {}});
    // No object is called "leg". The file still opens and enumerates in full, and only Resolve
    // reports the missing target.
    set.animations.push_back(XAnimation{"leg", "", {}});
    ASSERT_EQ(Open(XWriter().frame(root).animation_set(set).str()), DXFILE_OK);
    HRESULT end;
    std::vector<IDirectXFileData*> top = All(&end);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_TRUE(Type(top[1]) == TID_D3DRMAnimationSet);
    std::vector<IDirectXFileObject*> animations = Children(top[1]);
    ASSERT_EQ(animations.size(), 3u);
    struct Case {
        const char* referenceName;
        HRESULT resolved;
        const char* targetName;
    } cases[] = {{"arm", DXFILE_OK, "arm"},
                 {"", DXFILE_OK, ""},
                 {"leg", DXFILEERR_BADDATAREFERENCE, nullptr}};
    for (int i = 0; i < 3; ++i) {
        void* p = nullptr;
        ASSERT_EQ(animations[i]->QueryInterface(IID_IDirectXFileData, &p), DXFILE_OK);
        auto* animation = static_cast<IDirectXFileData*>(p);
        held.push_back(animation);
        std::vector<IDirectXFileObject*> refs = Children(animation);
        ASSERT_EQ(refs.size(), 1u);
        // A reference reports the name it was written with, even when nothing has that name; one
        // written by identifier reports an empty name.
        EXPECT_EQ(Name(refs[0]), cases[i].referenceName);
        EXPECT_EQ(refs[0]->QueryInterface(IID_IDirectXFileData, &p), DXFILEERR_NOINTERFACE);
        ASSERT_EQ(refs[0]->QueryInterface(IID_IDirectXFileDataReference, &p), DXFILE_OK);
        auto* ref = static_cast<IDirectXFileDataReference*>(p);
        IDirectXFileData* resolved = nullptr;
        EXPECT_EQ(ref->Resolve(&resolved), cases[i].resolved) << i;
        ref->Release();
        // The "leg" case leaves resolved null, so there is nothing to compare or release.
        if (!resolved) continue;
        EXPECT_EQ(Name(resolved), cases[i].targetName);
        EXPECT_TRUE(Type(resolved) == TID_D3DRMFrame);
        resolved->Release();
    }
}

TEST_F(DxFileTest, DeclarationsUnknownObjectsAndCommentsAreSkippedWhole) {
    XFrame f;
    f.name = "kept";
    // Each piece would derail a careless skip. Counting the braces inside the string "}{" would
    // end Unknown at its first one, and the Mesh and { ref } inside must not surface as objects.
    // The empty { } is a bad reference directly in a Frame, but goes unnoticed within an unknown
    // object.
    const std::string text = XWriter()
                                 .raw(
                                     "template Odd { <11111111-2222-3333-4444-555555555555> "
                                     "array DWORD a[2]; [...] }\n"
                                     "// Frame lost { }\n# Frame lost2 { }\n"
                                     "Unknown u { 1; \"}{\"; Frame inner { Mesh { 0;; 0;; } } "
                                     "{ ref } }\n")
                                 .frame(f)
                                 .raw("Frame second { Unknown { { } } Frame child { } }\n")
                                 .str();
    ASSERT_EQ(Open(text), DXFILE_OK);
    HRESULT end;
    std::vector<IDirectXFileData*> top = All(&end);
    EXPECT_EQ(end, DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(Name(top[0]), "kept");
    EXPECT_EQ(Name(top[1]), "second");
    std::vector<IDirectXFileObject*> children = Children(top[1]);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(Name(children[0]), "child");
}

// A header is 16 characters in four fields of four: the mark "xof ", the version, the format and
// the float size. Versions 0302 and 0303 and both 32 and 64 bit floats are accepted; a header cut
// short counts as a bad file type.
TEST_F(DxFileTest, OnlyReadableTextFilesOpen) {
    struct Case {
        std::string header;
        HRESULT result;
    } cases[] = {
        {"xof 0302txt 0032", DXFILE_OK},
        {"xof 0303txt 0064", DXFILE_OK},
        {"xof 0302bin 0032", DXFILEERR_BADFILETYPE},
        {"xof 0302tzip0032", DXFILEERR_BADFILETYPE},
        {"xof 0302bzip0032", DXFILEERR_BADFILETYPE},
        {"xaf 0302txt 0032", DXFILEERR_BADFILETYPE},
        {"xof 0402txt 0032", DXFILEERR_BADFILEVERSION},
        {"xof 0302txt 0016", DXFILEERR_BADFILEFLOATSIZE},
        {"xof 03", DXFILEERR_BADFILETYPE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Open(XWriter().header(c.header).frame(XFrame{}).str()), c.result) << c.header;
        // A refused open must leave the pointer null, which can be told only because it is reset
        // after every round.
        EXPECT_EQ(objects != nullptr, c.result == DXFILE_OK) << c.header;
        if (objects) objects->Release();
        objects = nullptr;
    }
    EXPECT_EQ(file->CreateEnumObject(dir.file("NONE.X").c_str(), DXFILELOAD_FROMFILE, &objects),
              DXFILEERR_FILENOTFOUND);
    EXPECT_EQ(objects, nullptr);
}

// A fault anywhere ends the enumeration with it, after the objects before.
TEST_F(DxFileTest, AFaultEndsTheEnumerationAfterTheObjectsBeforeIt) {
    XFrame f;
    f.name = "first";
    // Counts fail in two ways: 4294967296 is one more than a DWORD holds and is a bad array size,
    // while -1 is no unsigned number at all and is a parse error.
    struct Case {
        const char* text;
        HRESULT end;
    } cases[] = {
        {"Mesh { 3; 0;0;0;, 1;1;1;; 0;; }", DXFILEERR_PARSEERROR},  // short vertex array
        {"Mesh { 1; 0;0;zero;; 0;; }", DXFILEERR_PARSEERROR},
        {"Mesh { 4294967296; }", DXFILEERR_BADARRAYSIZE},
        {"Mesh { -1; }", DXFILEERR_PARSEERROR},
        {"Frame { { } }", DXFILEERR_BADDATAREFERENCE},
        {"Frame { 1.5 }", DXFILEERR_PARSEERROR},
        {"Frame {", DXFILEERR_PARSEERROR},
        {"Frame a b {}", DXFILEERR_PARSEERROR},
        {"TextureFilename { \"open }", DXFILEERR_PARSEERROR},
        {"Unknown { ", DXFILEERR_PARSEERROR},
        {"}", DXFILEERR_PARSEERROR},
    };
    for (const Case& c : cases) {
        // Opening succeeds even for faulty text; the fault is reported by the enumeration, once it
        // has handed out the good frame.
        ASSERT_EQ(Open(XWriter().frame(f).raw(c.text).str()), DXFILE_OK) << c.text;
        HRESULT end;
        std::vector<IDirectXFileData*> top = All(&end);
        EXPECT_EQ(end, c.end) << c.text;
        ASSERT_EQ(top.size(), 1u) << c.text;
        EXPECT_EQ(Name(top[0]), "first");
        // The frame in held outlives its enumerator here and is released in TearDown.
        objects->Release();
        objects = nullptr;
    }
}

TEST_F(DxFileTest, NestingIsBounded) {
    // Writes depth + 1 frames, since the outermost one is at depth 0: nested(2) gives three.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i <= depth; ++i) text += "Frame {\n";
        for (int i = 0; i <= depth; ++i) text += "}\n";
        return text;
    };
    HRESULT end;
    ASSERT_EQ(Open(XWriter().raw(nested(DXFILE_MAX_DEPTH)).str()), DXFILE_OK);
    EXPECT_EQ(All(&end).size(), 1u);
    EXPECT_EQ(end, DXFILEERR_NOMOREOBJECTS);
    objects->Release();
    ASSERT_EQ(Open(XWriter().raw(nested(DXFILE_MAX_DEPTH + 1)).str()), DXFILE_OK);
    // The fault lies inside the only top-level frame, so not even that frame is handed out.
    EXPECT_EQ(All(&end).size(), 0u);
    EXPECT_EQ(end, DXFILEERR_PARSEERROR);
    objects->Release();
    // Skipping is not recursive: any depth of an unknown object is skipped.
    std::string deep = "Unknown " + std::string(200000, '{') + std::string(200000, '}');
    ASSERT_EQ(Open(XWriter().raw(deep).str()), DXFILE_OK);
    EXPECT_EQ(All(&end).size(), 0u);
    EXPECT_EQ(end, DXFILEERR_NOMOREOBJECTS);
}

TEST_F(DxFileTest, NamesNeedTheirWholeBuffer) {
    XFrame f;
    f.name = "abcdef";
    ASSERT_EQ(Open(XWriter().frame(f).str()), DXFILE_OK);
    HRESULT end;
    std::vector<IDirectXFileData*> top = All(&end);
    ASSERT_EQ(top.size(), 1u);
    char buffer[8];
    // Six characters need 7 bytes with the terminator. The refused call writes that number into
    // size, and the second call passes it straight back in.
    DWORD size = 6;
    EXPECT_EQ(top[0]->GetName(buffer, &size), DXFILEERR_BADVALUE);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(top[0]->GetName(buffer, &size), DXFILE_OK);
    EXPECT_STREQ(buffer, "abcdef");
}

// Creates its own reader, because the fixture's already has the standard templates.
TEST(DxFileTemplates, UnreadableTemplateTextAddsNothing) {
    TempDir dir;
    IDirectXFile* file = nullptr;
    ASSERT_EQ(DirectXFileCreate(&file), DXFILE_OK);
    // In turn: a good template followed by one without an identifier, a WORD member, an array
    // sized by a name that is not a member, and an identifier that is no GUID.
    const std::string bad[] = {
        "template Vector { <EB3D7873-04C3-405B-965C-982BD7A7BF5E> FLOAT x; } template Frame { }",
        "template Frame { <87751D4C-A850-4E2C-84DC-DA6A797D76DE> WORD w; }",
        "template Frame { <87751D4C-A850-4E2C-84DC-DA6A797D76DE> array DWORD a[n]; }",
        "template Frame { <bad> }",
    };
    // All the texts go to one reader, so a Frame left behind by any of them would show up in the
    // enumeration below.
    for (const std::string& text : bad)
        EXPECT_EQ(file->RegisterTemplates(text.data(), static_cast<DWORD>(text.size())),
                  DXFILEERR_BADVALUE)
            << text;
    // Nothing is registered, so every object is skipped.
    XFrame f;
    f.name = "x";
    XMeshData m;
    dir.write("T.X", XWriter().frame(f).mesh(m).str());
    IDirectXFileEnumObject* objects = nullptr;
    ASSERT_EQ(file->CreateEnumObject(dir.file("T.X").c_str(), DXFILELOAD_FROMFILE, &objects),
              DXFILE_OK);
    IDirectXFileData* d = nullptr;
    EXPECT_EQ(objects->GetNextDataObject(&d), DXFILEERR_NOMOREOBJECTS);
    objects->Release();
    file->Release();
}

}  // namespace
