// The templates this program reads, as template text, and the registry that
// learns templates from such text.
#include <algorithm>
#include <cstdlib>

#include "platform/dxfile_internal.h"

// These identifiers must match the ones in the template text below, because GetType returns the
// identifier parsed from that text. The last two groups of the text form fill the eight bytes:
// 84DC-DA6A797D76DE becomes 0x84, 0xDC, 0xDA and so on.
const GUID TID_D3DRMFrame = {
    0x87751D4C, 0xA850, 0x4E2C, {0x84, 0xDC, 0xDA, 0x6A, 0x79, 0x7D, 0x76, 0xDE}};
const GUID TID_D3DRMMesh = {
    0x61B339FF, 0x2481, 0x44E5, {0x99, 0x8B, 0x88, 0xDB, 0xAA, 0x99, 0xE0, 0x79}};
const GUID TID_D3DRMFrameTransformMatrix = {
    0x7B87A9E2, 0x5FEF, 0x4911, {0xBF, 0x22, 0xA2, 0x7B, 0x02, 0xC7, 0xBF, 0xF2}};
const GUID TID_D3DRMMeshMaterialList = {
    0x75D0DD66, 0xCF72, 0x4858, {0xA4, 0xB6, 0x6F, 0x8C, 0x46, 0x28, 0x04, 0xDB}};
const GUID TID_D3DRMMeshNormals = {
    0x3A46E6B0, 0x99F9, 0x46B1, {0x9D, 0x45, 0xAF, 0x1C, 0xB0, 0xCA, 0xAE, 0x1C}};
const GUID TID_D3DRMMeshTextureCoords = {
    0x9FCDB9E1, 0xA94C, 0x46B9, {0x80, 0x6D, 0x2C, 0xC7, 0x8E, 0xE5, 0x8B, 0x06}};
const GUID TID_D3DRMMaterial = {
    0x5E1EA978, 0x70A7, 0x4E49, {0xBA, 0x60, 0xDB, 0xD6, 0x25, 0x32, 0x90, 0x41}};
const GUID TID_D3DRMTextureFilename = {
    0x35D30D74, 0xE7ED, 0x4867, {0x96, 0xF5, 0x47, 0xAB, 0x29, 0x8A, 0x59, 0xF8}};
const GUID TID_D3DRMAnimationSet = {
    0x331B2FB3, 0xD19E, 0x4224, {0x93, 0x82, 0xCC, 0x71, 0x0F, 0x0F, 0x1C, 0x69}};
const GUID TID_D3DRMAnimation = {
    0xD1BA5C0F, 0xAFDB, 0x491D, {0x83, 0x76, 0x09, 0x98, 0x13, 0x19, 0x9D, 0xE0}};
const GUID TID_D3DRMAnimationKey = {
    0xCC419A5E, 0x6794, 0x4D2E, {0xAE, 0x72, 0x9A, 0xFF, 0x56, 0x45, 0x9A, 0xFE}};

// Order matters twice. A template must come after those its members use, as FloatKeys,
// TimedFloatKeys and AnimationKey do, or registration fails. Member order fixes the layout GetData
// returns: Material packs 4 + 1 + 3 + 3 floats, 44 bytes, and a timed key with three values takes
// 4 + 4 + 12 = 20 bytes. The names in brackets are skipped and need no earlier declaration.
const char D3DRM_XTEMPLATES[] =
    "xof 0302txt 0032\n"
    "template Vector { <EB3D7873-04C3-405B-965C-982BD7A7BF5E> FLOAT x; FLOAT y; FLOAT z; }\n"
    "template Coords2d { <A97BCC25-EA3F-451C-91D4-D2B30F8F95EF> FLOAT u; FLOAT v; }\n"
    "template Matrix4x4 { <FD4CB8B3-174A-454F-B926-847B8248F803> array FLOAT matrix[16]; }\n"
    "template ColorRGBA { <71992790-F25B-48CF-AC7E-C515FCB4D02B> FLOAT red; FLOAT green; FLOAT "
    "blue; FLOAT alpha; }\n"
    "template ColorRGB { <F8A88518-6C57-44BC-A92E-6B951CCE9C77> FLOAT red; FLOAT green; FLOAT "
    "blue; }\n"
    "template MeshFace { <E1CCA7B0-5002-4AB4-8A1C-0F222293EA28> DWORD nFaceVertexIndices; array "
    "DWORD faceVertexIndices[nFaceVertexIndices]; }\n"
    "template FloatKeys { <F9E53CFB-29DC-479C-8EE3-E9AD9F177981> DWORD nValues; array FLOAT "
    "values[nValues]; }\n"
    "template TimedFloatKeys { <8E1E5540-0D25-4DA2-A2B5-0AE1B263BEA4> DWORD time; FloatKeys "
    "tfkeys; }\n"
    "template TextureFilename { <35D30D74-E7ED-4867-96F5-47AB298A59F8> STRING filename; }\n"
    "template Material { <5E1EA978-70A7-4E49-BA60-DBD625329041> ColorRGBA faceColor; FLOAT power; "
    "ColorRGB specularColor; ColorRGB emissiveColor; [...] }\n"
    "template MeshMaterialList { <75D0DD66-CF72-4858-A4B6-6F8C462804DB> DWORD nMaterials; DWORD "
    "nFaceIndexes; array DWORD faceIndexes[nFaceIndexes]; [Material] }\n"
    "template MeshTextureCoords { <9FCDB9E1-A94C-46B9-806D-2CC78EE58B06> DWORD nTextureCoords; "
    "array Coords2d textureCoords[nTextureCoords]; }\n"
    "template MeshNormals { <3A46E6B0-99F9-46B1-9D45-AF1CB0CAAE1C> DWORD nNormals; array Vector "
    "normals[nNormals]; DWORD nFaceNormals; array MeshFace faceNormals[nFaceNormals]; }\n"
    "template Mesh { <61B339FF-2481-44E5-998B-88DBAA99E079> DWORD nVertices; array Vector "
    "vertices[nVertices]; DWORD nFaces; array MeshFace faces[nFaces]; [...] }\n"
    "template FrameTransformMatrix { <7B87A9E2-5FEF-4911-BF22-A27B02C7BFF2> Matrix4x4 frameMatrix; "
    "}\n"
    "template Frame { <87751D4C-A850-4E2C-84DC-DA6A797D76DE> [...] }\n"
    "template AnimationKey { <CC419A5E-6794-4D2E-AE72-9AFF56459AFE> DWORD keyType; DWORD nKeys; "
    "array TimedFloatKeys keys[nKeys]; }\n"
    "template Animation { <D1BA5C0F-AFDB-491D-8376-099813199DE0> [...] }\n"
    "template AnimationSet { <331B2FB3-D19E-4224-9382-CC710F0F1C69> [Animation] }\n";
// Leaves out the terminating zero, which the lexer would report as an error and so make the
// registration fail.
const DWORD D3DRM_XTEMPLATE_BYTES = sizeof D3DRM_XTEMPLATES - 1;

namespace dxfile {

namespace {

// The token is consumed even when it is of the wrong kind, so a caller cannot try another kind
// after a failure.
bool Expect(Lexer& lex, Tok kind, Token* out = nullptr) {
    Token t = lex.Next();
    if (out) *out = t;
    return t.kind == kind;
}

// Reads "[dimension]" of an array member: a number or an earlier DWORD member.
bool Read_Dimension(Lexer& lex, const Template& t, Member* m) {
    Token d;
    if (!Expect(lex, Tok::OpenSquare)) return false;
    d = lex.Next();
    if (d.kind == Tok::Number) {
        char* end = nullptr;
        unsigned long v = std::strtoul(d.text.c_str(), &end, 10);
        // The token must be a plain whole number: "1e3" and "16.0" are single Number tokens, but
        // the conversion stops early and they are refused. The minus test is needed because
        // strtoul would wrap a negative value.
        if (*end || d.text[0] == '-' || v > 0xFFFFFFFFul) return false;
        m->fixedCount = static_cast<u32>(v);
    } else if (d.kind == Tok::Name) {
        // The template holds only members already read in full, so a count always comes before its
        // array, as the parser's dwords table requires. In Mesh, vertices[nVertices] finds
        // nVertices at index 0. If a name repeats, the last match is used.
        for (std::size_t i = 0; i < t.members.size(); ++i)
            if (t.members[i].name == d.text && t.members[i].kind == Kind::Dword &&
                !t.members[i].array)
                m->countMember = static_cast<int>(i);
        if (m->countMember < 0) return false;
    } else {
        return false;
    }
    return Expect(lex, Tok::CloseSquare);
}

// The head token is passed by value because "array" is replaced by the element type that follows
// it.
bool Read_Member(Lexer& lex, const Registry& registry, const Template& t, Token head, Member* m) {
    if (head.text == "array") {
        m->array = true;
        if (!Expect(lex, Tok::Name, &head)) return false;
    }
    if (head.text == "DWORD") {
        m->kind = Kind::Dword;
    } else if (head.text == "FLOAT") {
        m->kind = Kind::Float;
    } else if (head.text == "STRING") {
        m->kind = Kind::String;
    } else {
        m->kind = Kind::Struct;
        // The template being read is not registered yet, so it cannot contain itself. Nested
        // members therefore always end, and reading them cannot recurse forever.
        m->type = registry.Find(head.text);
        if (!m->type) return false;
        // Every element of an array must take up text, so that a count
        // cannot make reading loop without reading.
        if (m->array && (m->type->members.empty() || m->type->members[0].array)) return false;
    }
    Token name;
    if (!Expect(lex, Tok::Name, &name)) return false;
    m->name = name.text;
    // Only an array is followed by a dimension. For other members the next token already belongs
    // to the next member or closes the template.
    return !m->array || Read_Dimension(lex, t, m);
}

bool Read_Template(Lexer& lex, const Registry& registry, Template* t) {
    Token name, id;
    if (!Expect(lex, Tok::Name, &name) || !Expect(lex, Tok::Open)) return false;
    // The identifier is required here, while in a data object it is optional.
    if (!Expect(lex, Tok::Guid, &id) || !Parse_Guid(id.text, &t->id)) return false;
    t->name = name.text;
    for (;;) {
        Token head = lex.Next();
        if (head.kind == Tok::Close) return true;
        if (head.kind == Tok::OpenSquare) {
            // Which children the template allows: any are read.
            Token skip;
            // The list may hold names, identifiers or "...", which the lexer returns as a Number
            // because a dot is a number character. Only the end of the text or an unreadable token
            // stops the skip early.
            do skip = lex.Next();
            while (skip.kind != Tok::CloseSquare && skip.kind != Tok::End &&
                   skip.kind != Tok::Error);
            if (skip.kind != Tok::CloseSquare) return false;
            continue;
        }
        if (head.kind != Tok::Name) return false;
        Member m;
        if (!Read_Member(lex, registry, *t, head, &m)) return false;
        // Added only once complete, so that a member cannot name itself as its own count.
        t->members.push_back(m);
    }
}

}  // namespace

// Names are case-sensitive and the first match wins, so registering a name again leaves the
// earlier template in use. The returned pointer survives growth of the list because each template
// is allocated separately.
const Template* Registry::Find(std::string_view name) const {
    for (const auto& t : templates)
        if (t->name == name) return t.get();
    return nullptr;
}

bool Registry::Add(std::string_view text) {
    // Only the first four characters are checked; the rest of the header is dropped unread. The
    // min keeps a text shorter than 16 characters from being cut past its end.
    if (text.substr(0, 4) == "xof ") text.remove_prefix(std::min(text.size(), HEADER_SIZE));
    // Templates are added only when the whole text reads; later ones may use
    // earlier ones.
    const std::size_t before = templates.size();
    Lexer lex(text);
    for (;;) {
        Token t = lex.Next();
        if (t.kind == Tok::End) return true;
        auto added = std::make_unique<Template>();
        if (t.kind != Tok::Name || t.text != "template" ||
            !Read_Template(lex, *this, added.get())) {
            // Drops every template this text added, including complete ones. Those registered
            // earlier keep their addresses, so documents that point at them are unaffected.
            templates.resize(before);
            return false;
        }
        // Added at once rather than at the end, so that the next declaration in the same text can
        // find it.
        templates.push_back(std::move(added));
    }
}

}  // namespace dxfile
