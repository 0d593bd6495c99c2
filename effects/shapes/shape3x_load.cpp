// Reading SHAPE3X files: the model and motion they name, the box, the nodes
// and bones of a model seen for the first time, and the frame point lists.
#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/shell/fatal_error.h"
#include "effects/shapes/bone_hooks.h"
#include "effects/shapes/shape3x.h"
#include "engine/files/file_layer.h"
#include "render3d/models/motion.h"

namespace {

constexpr u32 NAME_LIMIT = 30;
constexpr u32 NODE_NAME_LIMIT = 50;
constexpr u32 BONE_NAME_LIMIT = 40;
constexpr u32 LIST_NAME_LIMIT = 51;  // list names may use all 50 characters
// More frames than this hold no real shape; refusing them keeps the point
// list table of a broken file small.
constexpr u32 MAX_FRAMES = 0xFFFF;

// Reads the file's fields in order; a short read makes every later read fail.
class Shape3xReader {
  public:
    explicit Shape3xReader(i32 file) : h(file) {}

    bool U32(u32* out) { return Raw(out, 4); }
    bool I32(i32* out) { return Raw(out, 4); }
    bool F32(float* out) { return Raw(out, 4); }
    // The test of ok comes first, so after one failure the file is not read again and callers can
    // check a chain of reads once.
    bool Raw(void* out, u32 n) {
        ok = ok && Read_File_Any(h, out, n) == i32(n);
        return ok;
    }
    // A length at or above the limit is a fatal report.
    bool String(std::string* out, u32 limit) {
        // A string is a four-byte length followed by that many characters, so with NAME_LIMIT 30
        // the longest name has 29.
        u32 length = 0;
        if (!U32(&length)) return false;
        if (length >= limit) System_Error(2053394);
        out->assign(length, '\0');
        return Raw(out->data(), length);
    }
    // Bytes left after the read position.
    u32 Remaining() const {
        // A failed position, or one past the end, counts as no bytes left. The callers' size
        // checks then refuse the data instead of working with a wrapped difference.
        i32 at = Tell_File(h), length = File_Length(h);
        return at < 0 || length < at ? 0 : u32(length - at);
    }
    bool Skip(u32 n) {
        // Remaining never exceeds the largest i32, so once n has passed that test the cast for the
        // seek cannot turn it negative.
        ok = ok && n <= Remaining() && Seek_File(h, i32(n), SEEK_CUR) >= 0;
        return ok;
    }
    bool Seek_To(u32 offset) {
        // Offsets with the top bit set would turn negative in the seek call and are refused first.
        ok = ok && i32(offset) >= 0 && offset <= u32(File_Length(h)) &&
             Seek_File(h, i32(offset), SEEK_SET) == i32(offset);
        return ok;
    }

    i32 h;
    bool ok = true;
};

// The PART group named by the number after "PART"; -1 for none of 0..3.
i32 Part_Group(const char* name) {
    // The upper-case copy makes the search ignore case: "Part2_left" gives 2. "PART" without
    // digits leaves end at digits and gives -1, and "part12" gives -1 because 12 is out of range.
    std::string upper(name);
    for (char& c : upper) c = char(std::toupper(u8(c)));
    const char* digits = upper.c_str() + upper.find("PART") + 4;
    char* end = nullptr;
    long group = std::strtol(digits, &end, 10);
    return end != digits && group >= 0 && group < MODEL_PART_GROUPS ? i32(group) : -1;
}

// Must run before Read_Node raises the count of part nodes: partIndex takes that count as the
// part's place among the parts, which GetPartPoint later hands to GetNodePoint. A full group makes
// the load fail.
bool Add_Part(ModelData& d, i32 node, const char* name) {
    i32 group = Part_Group(name);
    if (group < 0) return false;
    ModelPartGroup& g = d.partGroups[group];
    if (g.count == MODEL_PART_GROUP_SIZE) return false;
    g.nodes[g.count] = node;
    g.partIndex[g.count] = d.nodeKindCounts[NODE_PART];
    ++g.count;
    return true;
}

bool Read_Node(Shape3xReader& in, ModelData& d) {
    std::string name;
    if (!in.String(&name, NODE_NAME_LIMIT)) return false;
    const i32 kind = Model_Node_Kind(name.c_str());
    ModelFrame* frame = Model_Find_Frame(d.model, name.c_str());
    if (!frame) return false;
    // Marker frames are not drawn; parts are, until their group is hidden.
    if (kind != NODE_PART) ModelFrame_Hide(frame, 0, 0);
    ModelNode node{};
    // The chain runs from the frame itself at chain[0] up to the root, the order in which
    // Node_Matrix multiplies. The node starts zeroed, so attached is empty.
    for (ModelFrame* f = frame; f; f = f->Get_Parent()) {
        if (node.chainLength == MODEL_NODE_CHAIN_SIZE - 1) System_Error(2053395);
        node.chain[node.chainLength++] = f;
    }
    // Taken before push_back, the count is the index the new record will have. The kind lists and
    // part groups store this number, not a pointer, because the records may still move.
    const i32 number = d.NodeCount();
    if (d.nodeKindCounts[kind] == MODEL_NODES_PER_KIND) System_Error(2053399);
    if (kind == NODE_PART && !Add_Part(d, number, name.c_str())) return false;
    d.nodeLists[kind][d.nodeKindCounts[kind]++] = number;
    d.nodes.push_back(node);
    return true;
}

bool Read_Nodes(Shape3xReader& in, ModelData& d) {
    u32 count = 0;
    if (!in.U32(&count)) return false;
    for (u32 i = 0; i < count; ++i)
        if (!Read_Node(in, d)) return false;
    // Node records stay where they are from here on.
    i32 held = 0;
    // The hold nodes are kept by address, so this waits until the last push_back is done. A later
    // one could move the records and leave these pointers dangling.
    for (i32 i = 0; i < d.nodeKindCounts[NODE_HOLD] && held < MODEL_HOLD_NODES; ++i, ++held) {
        d.holdNodeNumbers[held] = d.nodeLists[NODE_HOLD][i];
        d.holdNodes[held] = &d.nodes[d.nodeLists[NODE_HOLD][i]];
    }
    return true;
}

// Frames and matrices are pushed in pairs, so one hook number serves both arrays. The identity
// leaves a bone unturned until SetOrientation or SetBoneAngle writes its matrix.
bool Add_Hook(ModelData& d, ModelFrame* frame) {
    if (!frame) return false;
    frame->Set_Anim_Callback(Bone_Hook_Callback);
    Matrix34 identity;
    Matrix34_Identity(&identity);
    d.hookFrames.push_back(frame);
    d.hookMatrices.push_back(identity);
    return true;
}

bool Read_Bones(Shape3xReader& in, ModelData& d) {
    std::string hidden;
    float height = 0;
    i32 hooks = 0;
    if (!in.String(&hidden, BONE_NAME_LIMIT) || !in.F32(&height) || !in.I32(&hooks)) return false;
    // An empty name hides nothing, and a name the model lacks is ignored here, whereas a missing
    // hook bone further down fails the load.
    if (!hidden.empty()) {
        ModelFrame* frame = Model_Find_Frame(d.model, hidden.c_str());
        if (frame) ModelFrame_Hide(frame, 0, 0);
    }
    // Written as a negated test so that NaN is refused too. What passes fits the i16 conversion
    // below.
    if (!(std::fabs(height) < 32768.0f)) return false;
    d.originX = 0;
    d.originY = i16(height);
    // A negative count means no hooks at all, not even for the root. Zero gives the root alone,
    // and 2 gives three hooks with the root at number 0, where SetOrientation expects it.
    if (hooks < 0) return true;
    // Each name needs at least its four-byte length, so 100 bytes left can hold no more than 25
    // names.
    if (u32(hooks) > in.Remaining() / 4) return false;
    if (!Add_Hook(d, d.model->root)) return false;
    for (i32 i = 0; i < hooks; ++i) {
        std::string name;
        if (!in.String(&name, BONE_NAME_LIMIT) ||
            !Add_Hook(d, Model_Find_Frame(d.model, name.c_str())))
            return false;
    }
    return true;
}

bool Read_Frame_Lists(Shape3xReader& in, ModelData& d) {
    // The counts of all lists come before the first name, hence two passes. lastFrameList ends as
    // the highest list that is not empty.
    for (i32 l = 0; l < MODEL_FRAME_LISTS; ++l) {
        u32 count = 0;
        if (!in.U32(&count) || count > MODEL_FRAME_LIST_SIZE) return false;
        d.frameLists[l].count = i32(count);
        if (count) d.lastFrameList = l;
    }
    for (ModelFrameList& list : d.frameLists) {
        for (i32 i = 0; i < list.count; ++i) {
            std::string name;
            if (!in.String(&name, LIST_NAME_LIMIT)) return false;
            // A name that is not found does not fail the load. The loops over these lists skip
            // null entries.
            list.frames[i] = Model_Find_Frame(d.model, name.c_str());
        }
    }
    return true;
}

void Set_Frame_List_Visibility(ModelData& d, i32 count) {
    for (ModelFrameList& list : d.frameLists)
        for (i32 i = 0; i < list.count; ++i)
            if (list.frames[i]) ModelFrame_Set_Visible(list.frames[i], count, 0, 0);
}

}  // namespace

Shape3X::~Shape3X() {
    Release_Model_Data();
}

void Shape3X::Release_Model_Data() {
    if (modelData) ReleaseModelData(modelData);
    modelData = nullptr;
}

i32 Shape3X::Load(const char* name) {
    FileHandle h = Open_File(name, "SHP");
    if (h < 0) return 0;
    i32 result = LoadFromFile(h);
    Close_File(h);
    return result;
}

i32 Shape3X::LoadFromFile(i32 file) {
    // Read can fail before or after it has taken the model data, and Release_Model_Data copes with
    // both because it tests for null.
    if (Read(file)) return 1;
    Release_Model_Data();
    return 0;
}

bool Shape3X::Read(i32 file) {
    Shape3xReader in(file);
    char magic[9] = {};
    u8 version = 0;
    // The word takes seven of the nine bytes and the eighth must be zero to end it. The ninth is
    // read but not compared.
    if (!in.Raw(magic, 9) || strcasecmp(magic, "SHAPE3X") != 0 || !in.Raw(&version, 1) ||
        version > 1)
        return false;
    u32 mapOffset = 0, reported = 0;
    if (version == 1 && (!in.U32(&mapOffset) || !in.U32(&reported))) return false;
    std::string modelName, keyName;
    if (!in.String(&modelName, NAME_LIMIT) || !in.String(&keyName, NAME_LIMIT)) return false;
    // From here a failure releases the data again.
    modelData = ::GetModelData(modelName.c_str(), keyName.c_str());
    if (!modelData) return false;
    ModelData& d = *modelData;
    // A count of one means that this shape is the first holder, so the node, bone and list tables
    // are still to be filled. Later shapes share them and must not add to them again.
    const bool fresh = d.references == 1;
    std::string motionName;
    if (version == 1 && !in.String(&motionName, NAME_LIMIT)) return false;
    // Without a motion name, as in every version 0 file, the motion is added to the model under
    // the model's name. A motion of 0 counts as failure.
    motion = motionName.empty() ? Model_Add_Motion(d.model, modelName.c_str())
                                : Motion3D_Register(motionName.c_str());
    if (!motion) return false;

    u32 boxFrames = 0;
    i32 left = 0, bottom = 0, right = 0, top = 0;
    if (!in.U32(&boxFrames) || !in.I32(&left) || !in.I32(&bottom) || !in.I32(&right) ||
        !in.I32(&top) || boxFrames > MAX_FRAMES)
        return false;
    frameCount = i32(boxFrames);
    // Shape boxes are 16-bit: wider values keep their low bits.
    originX = i16(-i64(left));
    originY = i16(top);

    u32 nodeSection = 0;
    if (!in.U32(&nodeSection)) return false;
    // The section's byte length is there for shapes that share a model: they jump over nodes
    // already held, while a fresh model reads them one by one.
    if (fresh ? !Read_Nodes(in, d) : !in.Skip(nodeSection)) return false;

    pointLists.clear();
    // One slot for each motion frame, with null meaning no points. The slots follow frame numbers
    // before the frame map is applied.
    pointLists.resize(boxFrames);
    u32 lists = 0;
    if (!in.U32(&lists) || lists > boxFrames) return false;
    for (u32 i = 0; i < lists; ++i) {
        u32 frame = 0, entries = 0;
        // A second list for the same frame fails the load, as does an entry count that the bytes
        // left cannot hold at four bytes each.
        if (!in.U32(&frame) || !in.U32(&entries) || frame >= boxFrames || pointLists[frame] ||
            entries > in.Remaining() / 4)
            return false;
        auto list = std::make_unique<ShapePointList>(ShapePointList{i32(frame), {}});
        list->entries.resize(entries);
        if (entries && !in.Raw(list->entries.data(), entries * 4)) return false;
        pointLists[frame] = std::move(list);
    }

    // A shared model leaves this section unread. That does no harm to what follows, because the
    // frame map is reached by its offset from the file's start.
    if (fresh) {
        if (!Read_Bones(in, d) || !Read_Frame_Lists(in, d)) return false;
        d.activeFrameList = 0;
    }

    // Must come before the frame map replaces frameCount. A version 0 file reports the number of
    // frames in its box header.
    reportedFrameCount = version == 1 ? i32(reported) : frameCount;
    frameMap.clear();
    if (version == 1 && mapOffset != 0) {
        u32 mapped = 0;
        // The map has one byte for each shape frame, so its count can be checked directly against
        // the bytes left.
        if (!in.Seek_To(mapOffset) || !in.U32(&mapped) || mapped > in.Remaining() ||
            mapped > MAX_FRAMES)
            return false;
        frameMap.resize(mapped);
        if (mapped && !in.Raw(frameMap.data(), mapped)) return false;
        frameCount = i32(mapped);
    }

    // The box is kept relative to the model's origin with y turned downwards: top 50 with
    // d.originY 40 gives boxTop -90. For a fresh model the origin is set by Read_Bones, so this
    // cannot move further up.
    boxLeft = i16(i64(left) - d.originX);
    boxRight = i16(i64(right) - d.originX);
    boxTop = i16(-i64(top) - d.originY);
    boxBottom = i16(-i64(bottom) - d.originY);
    Set_Frame_List_Visibility(d, 0);
    lowerRight = Pack_Point(boxRight, boxBottom);
    negLowerRight = Pack_Point(-boxRight, -boxBottom);
    return true;
}

Shape* Make_Shape_3X() {
    return new Shape3X();
}
