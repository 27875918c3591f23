#pragma once

#include <maya/MStatus.h>

#include "plugins/PluginRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace wfhost {

// The loaded plug-ins. A plug-in file is opened with dlopen and started with its initializePlugin; one that
// fails to start is closed again with everything it registered taken back. A module must export the host
// API version it was built for (MApiVersion, six digits), no newer than the host's own.
class PluginRegistry {
public:
    using EntryPoint = PluginRecord::EntryPoint;

    // By path, or by name on the search path ("name", "name.so", "libname.so"). Loading a loaded plug-in
    // again does nothing. `error` tells why a load failed.
    MStatus load(const std::string& nameOrPath, std::string& error);
    // A plug-in whose entry points are linked into the program (tests, benchmarks).
    MStatus loadLinked(const std::string& name, EntryPoint initialize, EntryPoint uninitialize,
                       std::string& error);
    // Refused while nodes of the plug-in's types exist.
    MStatus unload(const std::string& name, std::string& error);
    const PluginRecord* find(const std::string& name) const;
    const std::vector<std::shared_ptr<PluginRecord>>& loaded() const { return plugins_; }
    // The folders of the loaded plug-in modules, the one being loaded included, in load order: where
    // MGlobal::sourceFile looks for a script given by a relative name.
    std::vector<std::string> scriptFolders() const;
    std::vector<std::string> searchPath;
    int hostApiVersion = kDefaultHostApiVersion;
    static constexpr int kDefaultHostApiVersion = 201500;

private:
    MStatus start(std::shared_ptr<PluginRecord> record, EntryPoint initialize, std::string& error);
    void takeBack(PluginRecord& record);

    std::vector<std::shared_ptr<PluginRecord>> plugins_;
};

} // namespace wfhost
