/*
 * Loads plug-ins from shared modules or from code linked into the program, and unloads them again.
 * Both ways of loading build a record and meet in start(), which runs the plug-in's initialize
 * function. Failed starts and unloads share takeBack(), which removes whatever registrations the
 * record still lists. That has to come before dlclose, because the registries hold functions that
 * live in the module.
 */
#include "plugins/PluginRegistry.h"

#include "HostState.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

namespace wfhost {

namespace {

// Derives the name a plug-in is known by: "/opt/p/libfoo.so" and "foo.so" both become "foo", and
// so count as the same plug-in.
std::string pluginName(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    if (name.starts_with("lib")) {
        name.erase(0, 3);
    }
    return name;
}

std::string resolve(const std::string& nameOrPath, const std::vector<std::string>& searchPath) {
    // A slash marks a path, which is used as given without a search.
    if (nameOrPath.find('/') != std::string::npos) {
        return nameOrPath;
    }
    for (const auto& folder : searchPath) {
        // All spellings are tried in one folder before the next, so for "foo" a libfoo.so in the
        // first folder wins over a plain foo in the second.
        for (const std::string& candidate : {nameOrPath, nameOrPath + ".so", "lib" + nameOrPath + ".so"}) {
            const auto path = std::filesystem::path(folder) / candidate;
            if (std::filesystem::is_regular_file(path)) {
                return path.string();
            }
        }
    }
    // Not found: the bare name goes on to dlopen, which does its own search and supplies the error
    // text.
    return nameOrPath;
}

// The module's MApiVersion, read no further than the symbol's own size; nothing when it exports none.
std::optional<std::string> moduleApiVersion(void* library) {
    const void* symbol = dlsym(library, "MApiVersion");
    Dl_info info;
    void* entry = nullptr;
    // RTLD_DL_SYMENT asks for the symbol's ELF entry, whose st_size bounds the read below even if
    // the exported array has no terminating zero.
    if (symbol == nullptr || dladdr1(symbol, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr) {
        return std::nullopt;
    }
    const auto* text = static_cast<const char*>(symbol);
    return std::string(text, strnlen(text, static_cast<const ElfW(Sym)*>(entry)->st_size));
}

// Why a module's API version keeps it out of this host; empty when it may load.
std::string apiVersionRefusal(const std::optional<std::string>& version, int hostVersion) {
    if (!version) {
        return "exports no MApiVersion";
    }
    // Exactly six digits also means that stoi below can neither throw nor overflow, the largest
    // value being 999999.
    if (version->size() != 6 || !std::ranges::all_of(*version, [](char c) { return c >= '0' && c <= '9'; })) {
        return "exports the API version \"" + *version + "\", which is not six digits";
    }
    const int number = std::stoi(*version);
    // Equal and older versions may load. With a host version of 300000, "300000" passes and
    // "300001" is refused.
    if (number > hostVersion) {
        return "was built for API version " + *version + ", newer than this host's " +
               std::to_string(hostVersion);
    }
    return "";
}

} // namespace

MStatus PluginRegistry::load(const std::string& nameOrPath, std::string& error) {
    const std::string path = resolve(nameOrPath, searchPath);
    const std::string name = pluginName(path);
    // A name already loaded counts as success and its initialize function is not run again, even
    // if the path differs.
    if (find(name) != nullptr) {
        return MS::kSuccess;
    }
    // RTLD_NOW makes unresolved symbols fail here and not in the middle of a later call.
    // RTLD_LOCAL keeps one module's symbols from being used to resolve another's.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error =
            "Unable to load plug-in \"" + nameOrPath + "\": " + (reason != nullptr ? reason : "not found");
        return MS::kFailure;
    }
    auto initialize = reinterpret_cast<EntryPoint>(dlsym(library, "initializePlugin"));
    auto uninitialize = reinterpret_cast<EntryPoint>(dlsym(library, "uninitializePlugin"));
    // Both entry points are required before either is called, so a module that could not be shut
    // down is never started.
    if (initialize == nullptr || uninitialize == nullptr) {
        dlclose(library);
        error = "Plug-in \"" + path + "\" has no initializePlugin or uninitializePlugin";
        return MS::kFailure;
    }
    const std::optional<std::string> apiVersion = moduleApiVersion(library);
    // Checked before initializePlugin runs. A missing version is refused as well, which is why
    // *apiVersion can be read below.
    if (const std::string refusal = apiVersionRefusal(apiVersion, hostApiVersion); !refusal.empty()) {
        dlclose(library);
        error = "Plug-in \"" + path + "\" " + refusal;
        return MS::kFailure;
    }
    auto record = std::make_shared<PluginRecord>();
    record->name = name;
    record->path = std::filesystem::absolute(path).string();
    record->moduleApiVersion = *apiVersion;
    record->library = library;
    record->uninitialize = uninitialize;
    return start(std::move(record), initialize, error);
}

MStatus PluginRegistry::loadLinked(const std::string& name, EntryPoint initialize, EntryPoint uninitialize,
                                   std::string& error) {
    if (find(name) != nullptr) {
        return MS::kSuccess;
    }
    auto record = std::make_shared<PluginRecord>();
    record->name = name;
    record->uninitialize = uninitialize;
    // The record's library stays null, which tells start() and unload() that there is no module to
    // close.
    return start(std::move(record), initialize, error);
}

MStatus PluginRegistry::start(std::shared_ptr<PluginRecord> record, EntryPoint initialize,
                              std::string& error) {
    // Listed before initialize runs, so the plug-in can already be found by name during that call;
    // a failure takes it off again.
    plugins_.push_back(record);
    const MStatus status = initialize(record->handle());
    if (!status) {
        // initialize may have registered some things before it failed, and these must go while the
        // module is still open.
        takeBack(*record);
        std::erase(plugins_, record);
        if (record->library != nullptr) {
            dlclose(record->library);
        }
        error = "initializePlugin function failed (" + record->name + ")";
    }
    return status;
}

MStatus PluginRegistry::unload(const std::string& name, std::string& error) {
    const auto found =
        std::find_if(plugins_.begin(), plugins_.end(), [&](const auto& p) { return p->name == name; });
    if (found == plugins_.end()) {
        error = "Plug-in \"" + name + "\" is not loaded";
        return MS::kFailure;
    }
    // A copy of the shared pointer keeps the record alive after it leaves plugins_, up to the
    // dlclose that needs its handle.
    const auto record = *found;
    auto& state = HostState::get();
    for (const auto& node : state.scene.nodes()) {
        // A living node runs code from the module, so one is enough to refuse the unload, before
        // anything has been changed.
        if (node->nodeClass().plugin == record.get()) {
            error = "Plug-in \"" + name + "\" is in use: node \"" + node->name() + "\" exists";
            return MS::kFailure;
        }
    }
    // Comes before uninitializePlugin and dlclose, while the plug-in's types are registered and
    // its code is still mapped.
    state.scene.flushDeleted();
    const MStatus status =
        record->uninitialize != nullptr ? record->uninitialize(record->handle()) : MStatus();
    takeBack(*record);
    // Searched for again, since `found` would be invalid if the uninitialize function had changed
    // plugins_.
    plugins_.erase(std::find(plugins_.begin(), plugins_.end(), record));
    if (record->library != nullptr) {
        dlclose(record->library);
    }
    // A failing uninitialize is only reported: by now the plug-in is unloaded all the same.
    if (!status) {
        error = "uninitializePlugin function failed (" + name + ")";
    }
    return status;
}

// Removes what the record still lists, which is nothing if the plug-in deregistered everything
// itself. The registries are called directly, not through MFnPlugin, so the lists do not change
// while they are being walked.
void PluginRegistry::takeBack(PluginRecord& record) {
    auto& state = HostState::get();
    for (const MTypeId id : record.nodes) {
        state.types.deregisterNode(id);
    }
    for (const MTypeId id : record.data) {
        state.types.deregisterData(id);
    }
    for (const auto& command : record.commands) {
        state.commands.remove(command);
    }
    record.nodes.clear();
    record.data.clear();
    record.commands.clear();
}

std::vector<std::string> PluginRegistry::scriptFolders() const {
    std::vector<std::string> folders;
    for (const auto& record : plugins_) {
        // Linked plug-ins have no file and so no folder. Two plug-ins from one folder list it
        // twice.
        if (!record->path.empty()) {
            folders.push_back(std::filesystem::path(record->path).parent_path().string());
        }
    }
    return folders;
}

// The registry keeps ownership; the pointer must not be used after the plug-in is unloaded.
const PluginRecord* PluginRegistry::find(const std::string& name) const {
    for (const auto& record : plugins_) {
        if (record->name == name) {
            return record.get();
        }
    }
    return nullptr;
}

} // namespace wfhost
