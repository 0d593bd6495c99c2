// The pieces behind the DirectX file stand-in: the tokens of text .X files,
// the registered templates and the document read from one file.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dxfile.h"

namespace dxfile {

// A text file's header: "xof ", version, format and float size.
constexpr std::size_t HEADER_SIZE = 16;

enum class Tok { End, Error, Name, Number, String, Guid, Open, Close, OpenSquare, CloseSquare };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // a name, a number's text, a string's content, a GUID's text
};

// Splits .X text into tokens. Commas and semicolons separate values and
// are not returned; comments ("//" or "#" to the end of the line) are skipped.
class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}
    Token Next();
    Token Peek();

  private:
    Token Scan();
    std::string_view text_;
    std::size_t at_ = 0;
    bool peeked_ = false;
    Token ahead_;
};

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" as a GUID; false when malformed.
bool Parse_Guid(const std::string& text, GUID* out);

enum class Kind { Dword, Float, String, Struct };

struct Template;

struct Member {
    Kind kind = Kind::Dword;
    const Template* type = nullptr;  // for Struct
    std::string name;
    bool array = false;
    u32 fixedCount = 0;
    int countMember = -1;  // an earlier DWORD member holding the count, else fixedCount
};

struct Template {
    std::string name;
    GUID id{};
    std::vector<Member> members;
};

struct Registry {
    std::vector<std::unique_ptr<Template>> templates;
    const Template* Find(std::string_view name) const;
    // Reads "template" declarations; false on anything else.
    bool Add(std::string_view text);
};

// A data object, or a reference (type null) naming one by name or identifier.
struct Node {
    const Template* type = nullptr;
    std::string name;
    bool hasId = false;
    GUID id{};
    std::vector<u8> data;
    std::deque<std::string> strings;  // what the packed STRING pointers point to
    std::vector<std::unique_ptr<Node>> children;
};

struct Document {
    std::shared_ptr<const Registry> registry;    // the templates the nodes use
    std::vector<std::unique_ptr<Node>> objects;  // top-level data objects
    HRESULT end = DXFILEERR_NOMOREOBJECTS;       // what follows the last object
    // The first data object in file order of each name and of each
    // identifier, made once the objects are read: a file of many references
    // resolves each at once rather than searching the whole file.
    std::map<std::string, const Node*> byName;
    std::map<std::array<u8, sizeof(GUID)>, const Node*> byId;
    // The first data object in file order with the reference's name, or its
    // identifier when it has no name.
    const Node* Resolve(const Node& reference) const;
};

// Reads a whole text .X file (header included) into a document; a header
// that is not of a readable text file gives its error and no document.
HRESULT Parse_Document(std::string_view text, std::shared_ptr<const Registry> registry,
                       std::shared_ptr<Document>* out);

}  // namespace dxfile
