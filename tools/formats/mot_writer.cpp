/*
 * Gathers actions as lists of shape names and lays them out in build as counts first, then names
 * in the same action order, so the counts tell which action a name belongs to.
 */
#include "tools/formats/mot_writer.h"

#include "units/motion/motion.h"

MotWriter& MotWriter::words(std::int32_t word8, std::int32_t word12) {
    word8_ = word8;
    word12_ = word12;
    return *this;
}

MotWriter& MotWriter::action(const std::vector<std::string>& shape_names) {
    actions_.push_back(shape_names);
    return *this;
}

MotWriter& MotWriter::name_count(std::int32_t count) {
    nameCount_ = count;
    return *this;
}

ByteWriter MotWriter::build() const {
    std::int32_t names = 0;
    for (const auto& a : actions_) names += static_cast<std::int32_t>(a.size());
    ByteWriter out;
    // Two actions with 3 and 0 names store 3 here; an override replaces the stored number but not
    // the names written.
    out.i32(static_cast<std::int32_t>(actions_.size())).i32(nameCount_.value_or(names));
    out.i32(word8_).i32(word12_);
    for (const auto& a : actions_) out.i32(static_cast<std::int32_t>(a.size()));
    for (const auto& a : actions_)
        for (const std::string& name : a) out.fixed(name, MOTION_NAME_SIZE);
    return out;
}
