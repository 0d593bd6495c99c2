// Named frames of the model writers' frame trees, their children given in place.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/formats/mdl_writer.h"
#include "tools/formats/x_writer.h"

inline MdlFrame Mdl_Frame(const std::string& name, std::vector<MdlFrame> children = {}) {
    MdlFrame f;
    f.name = name;
    f.children = std::move(children);
    return f;
}

inline XFrame X_Frame(const std::string& name, std::vector<XFrame> children = {}) {
    XFrame f;
    f.name = name;
    f.children = std::move(children);
    return f;
}
