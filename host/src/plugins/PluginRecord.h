#pragma once

#include <maya/MTypeId.h>

#include "values/HostObject.h"

#include <string>
#include <vector>

namespace wfhost {

// A loaded plug-in: what it said about itself and everything it registered, so that unloading can take
// back what uninitializePlugin left.
class PluginRecord : public HostObject {
public:
    MFn::Type apiType() const override { return MFn::kPlugin; }

    std::string name;
    // The module file, absolute; empty for a plug-in linked into the program.
    std::string path;
    std::string vendor = "Unknown";
    std::string version = "Unknown";
    std::string apiVersion = "Any";
    // The module's exported MApiVersion: the host API it was built for (empty for a linked plug-in).
    std::string moduleApiVersion;
    void* library = nullptr;
    using EntryPoint = MStatus (*)(MObject);
    EntryPoint uninitialize = nullptr;
    std::vector<MTypeId> nodes;
    std::vector<MTypeId> data;
    std::vector<std::string> commands;
    std::vector<std::string> userInterface;
};

} // namespace wfhost
