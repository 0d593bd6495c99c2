// The interfaces of the DirectX file stand-in over a document read whole
// when the file is opened. Every interface holds the document, so data blocks
// and names stay valid while any of them is held.
#include "platform/dxfile.h"

#include <cstring>
#include <string>

#include "platform/dxfile_internal.h"
#include "platform/lowio.h"

namespace {

// Larger files are refused rather than read into memory.
constexpr i32 XFILE_SIZE_LIMIT = 32 << 20;

// The descriptor is closed on success and failure alike once it is open. A read that gives fewer
// bytes than the length counts as a failure, so a partly filled string is not taken for the file.
// An empty file succeeds without a read call and leaves the string empty.
bool Read_Whole(const char* path, std::string* out) {
    int fd = Low_Open(path, LOW_RDONLY);
    if (fd < 0) return false;
    i32 length = Low_Length(fd);
    bool ok = length >= 0 && length <= XFILE_SIZE_LIMIT;
    if (ok) {
        out->resize(static_cast<std::size_t>(length));
        ok = length == 0 || Low_Read(fd, out->data(), static_cast<u32>(length)) == length;
    }
    Low_Close(fd);
    return ok;
}

}  // namespace

IDirectXFileObject::IDirectXFileObject(std::shared_ptr<const dxfile::Document> document,
                                       const dxfile::Node* node)
    : document_(std::move(document)), node_(node) {}

ULONG IDirectXFileObject::AddRef() {
    // An interface starts with a count of 1, which belongs to whoever created it; each further
    // holder adds one and owes one Release.
    return ++refs_;
}

ULONG IDirectXFileObject::Release() {
    // The count is copied first because refs_ is gone once the object deletes itself. Deletion
    // also drops this interface's hold on the document, and the nodes are freed with the last
    // holder.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectXFileObject::GetName(char* buffer, DWORD* length) {
    if (!length) return DXFILEERR_BADVALUE;
    const std::string& name = node_->name;
    DWORD needed = static_cast<DWORD>(name.size() + 1);
    // The buffer size must be read before *length is overwritten with the size needed. A null
    // buffer therefore works as a size query, although it returns DXFILEERR_BADVALUE: for the name
    // "Cube", *length becomes 5, and a buffer of 4 bytes fails the same way with nothing copied.
    DWORD room = *length;
    *length = needed;
    if (!buffer || room < needed) return DXFILEERR_BADVALUE;
    std::memcpy(buffer, name.c_str(), needed);
    return DXFILE_OK;
}

HRESULT IDirectXFileData::QueryInterface(XFileIID iid, void** out) {
    if (!out) return DXFILEERR_BADVALUE;
    *out = nullptr;
    if (iid != IID_IDirectXFileData) return DXFILEERR_NOINTERFACE;
    // The caller receives this same object, not a copy, so it shares the child position and must
    // be released once more.
    AddRef();
    *out = this;
    return DXFILE_OK;
}

HRESULT IDirectXFileData::GetType(const GUID** type) {
    if (!type) return DXFILEERR_BADVALUE;
    *type = &node_->type->id;
    return DXFILE_OK;
}

// Hands out a pointer into the node's own bytes, without copying. A write through it would change
// what every other interface on this document sees. A template without members, such as Frame,
// gives size 0, and the pointer must not be read then.
HRESULT IDirectXFileData::GetData(const char* member, DWORD* size, void** data) {
    if (!size || !data) return DXFILEERR_BADVALUE;
    if (member) return DXFILEERR_NOTFOUND;
    *size = static_cast<DWORD>(node_->data.size());
    *data = const_cast<u8*>(node_->data.data());
    return DXFILE_OK;
}

HRESULT IDirectXFileData::GetNextObject(IDirectXFileObject** out) {
    if (!out) return DXFILEERR_BADVALUE;
    *out = nullptr;
    if (next_ >= node_->children.size()) return DXFILEERR_NOMOREOBJECTS;
    // The position belongs to this interface and only moves forward; another interface made for
    // the same node starts at the first child. A child without a type is a reference, which is how
    // the class to create is chosen.
    const dxfile::Node* child = node_->children[next_++].get();
    if (child->type)
        *out = new IDirectXFileData(document_, child);
    else
        *out = new IDirectXFileDataReference(document_, child);
    return DXFILE_OK;
}

HRESULT IDirectXFileDataReference::QueryInterface(XFileIID iid, void** out) {
    if (!out) return DXFILEERR_BADVALUE;
    *out = nullptr;
    if (iid != IID_IDirectXFileDataReference) return DXFILEERR_NOINTERFACE;
    AddRef();
    *out = this;
    return DXFILE_OK;
}

HRESULT IDirectXFileDataReference::Resolve(IDirectXFileData** out) {
    if (!out) return DXFILEERR_BADVALUE;
    *out = nullptr;
    // Each successful call makes a new interface with its own child position, so resolving twice
    // gives two independent walks over the target's children.
    const dxfile::Node* target = document_->Resolve(*node_);
    if (!target) return DXFILEERR_BADDATAREFERENCE;
    *out = new IDirectXFileData(document_, target);
    return DXFILE_OK;
}

ULONG IDirectXFileEnumObject::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectXFileEnumObject::GetNextDataObject(IDirectXFileData** out) {
    if (!out) return DXFILEERR_BADVALUE;
    *out = nullptr;
    // Objects read before an error are still handed out. With three good objects and a malformed
    // fourth, three calls succeed and each later call returns the parse error.
    if (next_ >= document_->objects.size()) return document_->end;
    *out = new IDirectXFileData(document_, document_->objects[next_++].get());
    return DXFILE_OK;
}

// The registry is shared because documents keep it too: their nodes point at its templates, and an
// enumerator may outlive this object.
IDirectXFile::IDirectXFile() : registry_(std::make_shared<dxfile::Registry>()) {}

IDirectXFile::~IDirectXFile() = default;

ULONG IDirectXFile::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectXFile::RegisterTemplates(const void* data, DWORD size) {
    if (!data) return DXFILEERR_BADVALUE;
    // The size is the exact text length, and no terminator is needed. A zero byte counted in it
    // would be read as a bad token and fail the call.
    if (!registry_->Add(std::string_view(static_cast<const char*>(data), size)))
        return DXFILEERR_BADVALUE;
    return DXFILE_OK;
}

HRESULT IDirectXFile::CreateEnumObject(const void* source, DXFILELOADOPTIONS options,
                                       IDirectXFileEnumObject** out) {
    if (!out) return DXFILEERR_BADVALUE;
    *out = nullptr;
    if (!source || options != DXFILELOAD_FROMFILE) return DXFILEERR_BADVALUE;
    std::string text;
    if (!Read_Whole(static_cast<const char*>(source), &text)) return DXFILEERR_FILENOTFOUND;
    std::shared_ptr<dxfile::Document> document;
    // Only a header error is returned here. An error in the body still yields an enumerator, which
    // reports it after the objects that were read.
    HRESULT result = dxfile::Parse_Document(text, registry_, &document);
    if (result != DXFILE_OK) return result;
    *out = new IDirectXFileEnumObject(std::move(document));
    return DXFILE_OK;
}

HRESULT DirectXFileCreate(IDirectXFile** out) {
    if (!out) return DXFILEERR_BADVALUE;
    *out = new IDirectXFile();
    return DXFILE_OK;
}
