// The DirectX file stand-in: reads the text form of .X files. Templates are
// registered from template text (D3DRM_XTEMPLATES holds the retained-mode
// set this program reads); a file's own template declarations, and objects of
// templates that are not registered, are skipped whole. Binary and
// compressed files are refused.
//
// A data object's GetData packs its members in template order: DWORD and
// FLOAT as 32-bit values, arrays and nested templates inline, a STRING as a
// pointer to its zero-terminated text. The block stays valid while any
// interface of the same file is held.
#pragma once

#include <memory>

#include "platform/ddraw.h"

constexpr HRESULT DXFILE_OK = 0;
constexpr HRESULT DXFILEERR_BADOBJECT = -0x7FF10001;
constexpr HRESULT DXFILEERR_BADVALUE = -0x7FF10002;
constexpr HRESULT DXFILEERR_BADTYPE = -0x7FF10003;
constexpr HRESULT DXFILEERR_NOTFOUND = -0x7FF10004;
constexpr HRESULT DXFILEERR_BADFILETYPE = -0x7FF10005;
constexpr HRESULT DXFILEERR_BADFILEVERSION = -0x7FF10006;
constexpr HRESULT DXFILEERR_BADFILEFLOATSIZE = -0x7FF10007;
constexpr HRESULT DXFILEERR_BADFILE = -0x7FF10008;
constexpr HRESULT DXFILEERR_PARSEERROR = -0x7FF10009;
constexpr HRESULT DXFILEERR_BADARRAYSIZE = -0x7FF1000A;
constexpr HRESULT DXFILEERR_BADDATAREFERENCE = -0x7FF1000B;
constexpr HRESULT DXFILEERR_NOMOREOBJECTS = -0x7FF1000C;
constexpr HRESULT DXFILEERR_NOINTERFACE = -0x7FF1000D;
constexpr HRESULT DXFILEERR_FILENOTFOUND = -0x7FF1000E;

using DXFILELOADOPTIONS = DWORD;
// The source of CreateEnumObject is a path.
constexpr DXFILELOADOPTIONS DXFILELOAD_FROMFILE = 0;

// Objects nested deeper than this below a top-level object fail the file.
constexpr int DXFILE_MAX_DEPTH = 128;

enum class XFileIID { IDirectXFileData, IDirectXFileDataReference };
constexpr XFileIID IID_IDirectXFileData = XFileIID::IDirectXFileData;
constexpr XFileIID IID_IDirectXFileDataReference = XFileIID::IDirectXFileDataReference;

// The identifiers of the templates in D3DRM_XTEMPLATES.
extern const GUID TID_D3DRMFrame;
extern const GUID TID_D3DRMMesh;
extern const GUID TID_D3DRMFrameTransformMatrix;
extern const GUID TID_D3DRMMeshMaterialList;
extern const GUID TID_D3DRMMeshNormals;
extern const GUID TID_D3DRMMeshTextureCoords;
extern const GUID TID_D3DRMMaterial;
extern const GUID TID_D3DRMTextureFilename;
extern const GUID TID_D3DRMAnimationSet;
extern const GUID TID_D3DRMAnimation;
extern const GUID TID_D3DRMAnimationKey;

extern const char D3DRM_XTEMPLATES[];
extern const DWORD D3DRM_XTEMPLATE_BYTES;

namespace dxfile {
struct Document;
struct Node;
struct Registry;
}  // namespace dxfile

// A child of a data object: a data object or a reference to one.
class IDirectXFileObject {
  public:
    virtual ~IDirectXFileObject() = default;
    ULONG AddRef();
    ULONG Release();
    // The object's name with its terminator; *length is the buffer's size on
    // entry and the size needed on return. An unnamed object has "".
    HRESULT GetName(char* buffer, DWORD* length);
    // Another reference to this object as the asked interface, or
    // DXFILEERR_NOINTERFACE.
    virtual HRESULT QueryInterface(XFileIID iid, void** out) = 0;

  protected:
    IDirectXFileObject(std::shared_ptr<const dxfile::Document> document, const dxfile::Node* node);
    std::shared_ptr<const dxfile::Document> document_;
    const dxfile::Node* node_;

  private:
    ULONG refs_ = 1;
};

class IDirectXFileData : public IDirectXFileObject {
  public:
    IDirectXFileData(std::shared_ptr<const dxfile::Document> document, const dxfile::Node* node)
        : IDirectXFileObject(std::move(document), node) {}
    HRESULT QueryInterface(XFileIID iid, void** out) override;
    HRESULT GetType(const GUID** type);
    // The whole object (member null); a member name is not looked up.
    HRESULT GetData(const char* member, DWORD* size, void** data);
    // The next child in file order; DXFILEERR_NOMOREOBJECTS after the last.
    HRESULT GetNextObject(IDirectXFileObject** out);

  private:
    std::size_t next_ = 0;
};

class IDirectXFileDataReference : public IDirectXFileObject {
  public:
    IDirectXFileDataReference(std::shared_ptr<const dxfile::Document> document,
                              const dxfile::Node* node)
        : IDirectXFileObject(std::move(document), node) {}
    HRESULT QueryInterface(XFileIID iid, void** out) override;
    // The data object of the file with the referenced name or identifier.
    HRESULT Resolve(IDirectXFileData** out);
};

class IDirectXFileEnumObject {
  public:
    explicit IDirectXFileEnumObject(std::shared_ptr<const dxfile::Document> document)
        : document_(std::move(document)) {}
    ULONG Release();
    // The next top-level data object; at the end DXFILEERR_NOMOREOBJECTS, or
    // the error that stopped the reading of the file.
    HRESULT GetNextDataObject(IDirectXFileData** out);

  private:
    std::shared_ptr<const dxfile::Document> document_;
    std::size_t next_ = 0;
    ULONG refs_ = 1;
};

class IDirectXFile {
  public:
    IDirectXFile();
    ~IDirectXFile();
    ULONG Release();
    // Adds the templates declared in the text (a "xof" header first is
    // allowed); DXFILEERR_BADVALUE when it cannot be read.
    HRESULT RegisterTemplates(const void* data, DWORD size);
    // Reads the file at the path (a const char*).
    HRESULT CreateEnumObject(const void* source, DXFILELOADOPTIONS options,
                             IDirectXFileEnumObject** out);

  private:
    std::shared_ptr<dxfile::Registry> registry_;
    ULONG refs_ = 1;
};

HRESULT DirectXFileCreate(IDirectXFile** out);
