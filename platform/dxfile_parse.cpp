// Reading a text .X file into a document: the header, then top-level
// objects. An object is a template name, an optional name, and in braces an
// optional identifier, the template's members and child objects or
// references. Template declarations and objects of unknown templates are
// skipped whole.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dxfile_internal.h"

namespace dxfile {

namespace {

HRESULT Check_Header(std::string_view text) {
    // The length is tested first so that the four-character fields below all exist. "xof 0302txt
    // 0032" splits into "xof ", "0302", "txt " and "0032".
    if (text.size() < HEADER_SIZE || text.substr(0, 4) != "xof ") return DXFILEERR_BADFILETYPE;
    std::string_view version = text.substr(4, 4), format = text.substr(8, 4),
                     floats = text.substr(12, 4);
    if (format != "txt ") return DXFILEERR_BADFILETYPE;
    // Only the major version counts, so 0302 and 0303 both pass.
    if (version.substr(0, 2) != "03") return DXFILEERR_BADFILEVERSION;
    // Either float size is accepted, and neither changes the reading: values are text here and are
    // always packed as 32-bit floats.
    if (floats != "0032" && floats != "0064") return DXFILEERR_BADFILEFLOATSIZE;
    return DXFILE_OK;
}

class Parser {
  public:
    // The lexer keeps a view of the text and the registry is held by reference, so both must
    // outlive the parser.
    Parser(std::string_view text, const Registry& registry) : lex_(text), registry_(registry) {}

    // Appends finished objects to the document as it goes, so those before an error remain. The
    // result becomes the document's end code, where DXFILEERR_NOMOREOBJECTS means the text was
    // read to its end.
    HRESULT Top_Level(Document* doc) {
        for (;;) {
            Token t = lex_.Next();
            if (t.kind == Tok::End) return DXFILEERR_NOMOREOBJECTS;
            if (t.kind == Tok::Open) {
                // A reference belongs inside an object; alone it names nothing.
                if (!Skip_Body()) return DXFILEERR_PARSEERROR;
                continue;
            }
            if (t.kind != Tok::Name) return DXFILEERR_PARSEERROR;
            if (t.text == "template") {
                if (!Expect(Tok::Name) || !Expect(Tok::Open) || !Skip_Body())
                    return DXFILEERR_PARSEERROR;
                continue;
            }
            std::unique_ptr<Node> node;
            HRESULT result = Object(t.text, 0, &node);
            if (result != DXFILE_OK) return result;
            if (node) doc->objects.push_back(std::move(node));
        }
    }

  private:
    bool Expect(Tok kind) { return lex_.Next().kind == kind; }

    // Skips to the brace that closes the one just read.
    bool Skip_Body() {
        // Counts braces by token, so a brace inside a quoted string or a comment does not disturb
        // the depth. Running out of text before the closing brace is a failure.
        for (long depth = 1; depth > 0;) {
            Token t = lex_.Next();
            if (t.kind == Tok::End || t.kind == Tok::Error) return false;
            if (t.kind == Tok::Open) ++depth;
            if (t.kind == Tok::Close) --depth;
        }
        return true;
    }

    // An object whose template name was read; *out stays null when its
    // template is not registered.
    HRESULT Object(const std::string& type, int depth, std::unique_ptr<Node>* out) {
        Token t = lex_.Next();
        std::string name;
        if (t.kind == Tok::Name) {
            name = t.text;
            t = lex_.Next();
        }
        if (t.kind != Tok::Open) return DXFILEERR_PARSEERROR;
        const Template* tpl = registry_.Find(type);
        // The unknown object's nested objects go with it, even those of registered templates. The
        // skip is a loop, so the depth limit does not apply inside it.
        if (!tpl) return Skip_Body() ? DXFILE_OK : DXFILEERR_PARSEERROR;
        auto node = std::make_unique<Node>();
        node->type = tpl;
        node->name = name;
        // Peeked rather than taken, because without an identifier this token is already the first
        // member value, a child or the closing brace.
        if (lex_.Peek().kind == Tok::Guid) {
            if (!Parse_Guid(lex_.Next().text, &node->id)) return DXFILEERR_PARSEERROR;
            node->hasId = true;
        }
        // Members come before children, and the template alone decides how many tokens they take.
        // Whatever follows them up to the closing brace must be a child.
        HRESULT result = Members(*tpl, node.get());
        if (result != DXFILE_OK) return result;
        for (;;) {
            t = lex_.Next();
            if (t.kind == Tok::Close) break;
            std::unique_ptr<Node> child;
            if (t.kind == Tok::Open) {
                result = Reference(&child);
            } else if (t.kind == Tok::Name) {
                // Bounds the recursion here and in Index. A top-level object has depth 0, so a
                // child at depth 128 is read and one at 129 fails the file.
                if (depth + 1 > DXFILE_MAX_DEPTH) return DXFILEERR_PARSEERROR;
                result = Object(t.text, depth + 1, &child);
            } else {
                // The end of the text lands here as well, so an unclosed object fails and is not
                // added to the document.
                result = DXFILEERR_PARSEERROR;
            }
            if (result != DXFILE_OK) return result;
            if (child) node->children.push_back(std::move(child));
        }
        *out = std::move(node);
        return DXFILE_OK;
    }

    // "{ name }", "{ <id> }" or "{ name <id> }", the opening brace read.
    HRESULT Reference(std::unique_ptr<Node>* out) {
        auto node = std::make_unique<Node>();
        Token t = lex_.Next();
        if (t.kind == Tok::Name) {
            node->name = t.text;
            t = lex_.Next();
        }
        if (t.kind == Tok::Guid) {
            if (!Parse_Guid(t.text, &node->id)) return DXFILEERR_PARSEERROR;
            node->hasId = true;
            t = lex_.Next();
        }
        // An empty "{ }" is refused, which guarantees that a reference has a name or an identifier
        // for Resolve to use.
        if (t.kind != Tok::Close || (node->name.empty() && !node->hasId))
            return DXFILEERR_BADDATAREFERENCE;
        *out = std::move(node);
        return DXFILE_OK;
    }

    HRESULT Members(const Template& tpl, Node* node) {
        // Holds the last value read for each DWORD member, by member index, so that a later array
        // can find its count. Each nested structure has its own set. For a MeshFace given as
        // "3;0,1,2;", dwords[0] becomes 3, the array then reads three values, and 16 bytes are
        // packed.
        std::vector<u32> dwords(tpl.members.size(), 0);
        for (std::size_t i = 0; i < tpl.members.size(); ++i) {
            const Member& m = tpl.members[i];
            u32 count = 1;
            if (m.array) count = m.countMember >= 0 ? dwords[m.countMember] : m.fixedCount;
            // A count of 0 reads nothing and packs nothing, so the members that follow move up in
            // the block.
            for (u32 k = 0; k < count; ++k) {
                HRESULT result = Value(m, node, &dwords[i]);
                if (result != DXFILE_OK) return result;
            }
        }
        return DXFILE_OK;
    }

    void Append(Node* node, const void* bytes, std::size_t n) {
        const auto* p = static_cast<const u8*>(bytes);
        node->data.insert(node->data.end(), p, p + n);
    }

    HRESULT Value(const Member& m, Node* node, u32* dword) {
        // A nested structure appends to the same node, which is what places it inline in the
        // packed block.
        if (m.kind == Kind::Struct) return Members(*m.type, node);
        Token t = lex_.Next();
        if (m.kind == Kind::String) {
            if (t.kind != Tok::String) return DXFILEERR_PARSEERROR;
            // The packed block stores the address of this text. A deque leaves its existing
            // strings in place as it grows; a vector could move them and leave earlier pointers
            // dangling.
            node->strings.push_back(std::move(t.text));
            const char* text = node->strings.back().c_str();
            Append(node, &text, sizeof text);
            return DXFILE_OK;
        }
        if (t.kind != Tok::Number) return DXFILEERR_PARSEERROR;
        char* end = nullptr;
        errno = 0;
        if (m.kind == Kind::Dword) {
            // Signs are refused here because strtoull accepts "-1" and wraps it to a huge value.
            if (t.text.find_first_not_of("0123456789") != std::string::npos)
                return DXFILEERR_PARSEERROR;
            unsigned long long v = std::strtoull(t.text.c_str(), &end, 10);
            // errno catches numbers too large for 64 bits, and the comparison catches the rest
            // above 32 bits: 4294967295 passes, 4294967296 does not.
            if (*end || errno || v > 0xFFFFFFFFull) return DXFILEERR_BADARRAYSIZE;
            *dword = static_cast<u32>(v);
            Append(node, dword, sizeof *dword);
            return DXFILE_OK;
        }
        float f = std::strtof(t.text.c_str(), &end);
        // The whole token must convert. For "1.5-2" the conversion stops at the minus sign, and
        // the file fails there.
        if (*end || end == t.text.c_str()) return DXFILEERR_PARSEERROR;
        Append(node, &f, sizeof f);
        return DXFILE_OK;
    }

    Lexer lex_;
    const Registry& registry_;
};

std::array<u8, sizeof(GUID)> Id_Key(const GUID& id) {
    // The raw bytes serve as the map key because std::array has the ordering std::map needs. The
    // order itself means nothing.
    std::array<u8, sizeof(GUID)> key{};
    std::memcpy(key.data(), &id, sizeof id);
    return key;
}

// Data objects in file order, each before its children; the first of a
// name or identifier stays.
void Index(const std::vector<std::unique_ptr<Node>>& nodes, Document* doc) {
    for (const auto& n : nodes) {
        // References are walked past but not entered, so a reference resolves to a data object and
        // not to another reference. emplace leaves an existing entry alone, which keeps the first
        // of equal names.
        if (n->type) {
            if (!n->name.empty()) doc->byName.emplace(n->name, n.get());
            if (n->hasId) doc->byId.emplace(Id_Key(n->id), n.get());
        }
        Index(n->children, doc);
    }
}

}  // namespace

const Node* Document::Resolve(const Node& reference) const {
    // A name takes precedence: if it is not found, the identifier is not tried, even when the
    // reference has both.
    if (!reference.name.empty()) {
        auto it = byName.find(reference.name);
        return it == byName.end() ? nullptr : it->second;
    }
    auto it = byId.find(Id_Key(reference.id));
    return it == byId.end() ? nullptr : it->second;
}

HRESULT Parse_Document(std::string_view text, std::shared_ptr<const Registry> registry,
                       std::shared_ptr<Document>* out) {
    HRESULT header = Check_Header(text);
    if (header != DXFILE_OK) return header;
    auto doc = std::make_shared<Document>();
    doc->registry = std::move(registry);
    Parser parser(text.substr(HEADER_SIZE), *doc->registry);
    // A body error is stored rather than returned, so the caller still gets the objects read
    // before it.
    doc->end = parser.Top_Level(doc.get());
    // Must follow the reading, when the tree is complete. The maps hold plain pointers to nodes
    // the document owns through unique_ptr, so they stay valid when the document pointer is moved
    // out.
    Index(doc->objects, doc.get());
    *out = std::move(doc);
    return DXFILE_OK;
}

}  // namespace dxfile
