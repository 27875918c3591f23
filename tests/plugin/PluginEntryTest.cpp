// Loading and unloading the plug-in module as the host does: what it registers, what a refusal leaves,
// where its UI script comes from, and the five builds' API versions.
#include "plugin/RegistrationTable.h"

#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>

#include <wfhost/FailureInjection.h>
#include <wfhost/HostControl.h>
#include <wfhost/ManipDriver.h>
#include <wfhost/MessageLog.h>

#include "tests/support/ScriptFolders.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <omp.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The two node types whose entries in the manipulator table are checked after loading, unloading
// and refused loads.
const MTypeId kLineConstraint(0xF0008);
const MTypeId kPlaneConstraint(0xF0009);

// Counts the status messages that start with the prefix and a colon. The colon keeps the texts
// apart: "registerNode" does not count a message starting "registerNode wfCloth:".
int statusMessages(const std::string& prefix) {
    return static_cast<int>(std::ranges::count_if(wfhost::messages(), [&](const wfhost::Message& message) {
        return message.kind == wfhost::Message::Kind::Status && message.text.starts_with(prefix + ": ");
    }));
}

int errorMessages() {
    return static_cast<int>(
        std::ranges::count(wfhost::messages(), wfhost::Message::Kind::Error, &wfhost::Message::kind));
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::ranges::sort(names);
    return names;
}

class PluginEntryTest : public ::testing::Test {
protected:
    // The names are recorded after any earlier copy of the plug-in is unloaded, so they describe
    // the host without it. Messages are cleared last, so that none from these steps are counted by
    // a test.
    void SetUp() override {
        wfhost::resetScene();
        unloadIfLoaded("weftrix");
        before_ = sorted(wfhost::registeredNames());
        wfhost::clearMessages();
    }
    // Injected failures go first, or one still waiting could make the unloading below fail. The
    // host version is put back because one test lowers it.
    void TearDown() override {
        wfhost::clearInjectedFailures();
        wfhost::setHostApiVersion(201500);
        unloadIfLoaded("weftrix");
        unloadIfLoaded("takesAName");
    }

    static void unloadIfLoaded(const std::string& name) {
        std::string error;
        if (wfhost::isPluginLoaded(name)) {
            wfhost::unloadPlugin(name, error);
        }
    }
    // Nothing of the plug-in is left in the host: no name, no manipulated type.
    void expectNothingLeft() const {
        EXPECT_EQ(sorted(wfhost::registeredNames()), before_);
        EXPECT_FALSE(wfhost::inManipConnectTable(kLineConstraint));
        EXPECT_FALSE(wfhost::inManipConnectTable(kPlaneConstraint));
    }

    // Sorted, because the comparison is about which names are registered and not about their
    // order.
    std::vector<std::string> before_;
};

// The lists are compared as vectors, so the order of registration has to follow the tables as well
// as their contents. The second round shows that unloading leaves the host in a state where the
// plug-in can load again.
TEST_F(PluginEntryTest, LoadingRegistersTheTablesInOrderAndUnloadingLeavesNothing) {
    std::string error;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first load" : "loaded again");
        ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
        const auto registered = wfhost::pluginRegistrations("weftrix");
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered->vendor, "Weftrix");
        EXPECT_EQ(registered->version, "4.1-1");
        EXPECT_EQ(registered->moduleApiVersion, "201500");
        EXPECT_EQ(registered->dataTypes, std::vector<MTypeId>{MTypeId(0xF1000)});
        std::vector<MTypeId> nodeTypes;
        for (const weftrix::NodeTypeRow& row : weftrix::nodeTypeTable()) {
            nodeTypes.push_back(row.id);
        }
        EXPECT_EQ(registered->nodeTypes, nodeTypes);
        std::vector<std::string> commands;
        for (const weftrix::CommandRow& row : weftrix::commandTable()) {
            commands.emplace_back(row.name);
        }
        EXPECT_EQ(registered->commands, commands);
        EXPECT_EQ(registered->userInterface,
                  (std::vector<std::string>{"WeftrixBuildMenu", "WeftrixDeleteMenu", "", ""}));
        EXPECT_TRUE(wfhost::inManipConnectTable(kLineConstraint));
        EXPECT_TRUE(wfhost::inManipConnectTable(kPlaneConstraint));
        EXPECT_EQ(errorMessages(), 0) << "the UI script is found beside the module";
        int threads = 0;
        EXPECT_TRUE(MGlobal::executeCommand("wfCommand -t", threads));
        EXPECT_EQ(threads, omp_get_max_threads()) << "the thread count read and applied at load";

        wfhost::clearMessages();
        ASSERT_TRUE(wfhost::unloadPlugin("weftrix", error)) << error;
        expectNothingLeft();
        EXPECT_TRUE(wfhost::messages().empty());
    }
}

// The host refuses one call; the load fails, reports the call's text and leaves the host as it was.
TEST_F(PluginEntryTest, ARefusedRegistrationFailsTheLoadAndTakesBackEverythingBeforeIt) {
    // The operation's nth call, counted from 1, is refused, and text is the start of the status
    // message expected for it.
    struct Case {
        const char* operation;
        unsigned nth;
        const char* text;
    };
    // Taken from the table, so the last command is still the one refused when commands are added.
    const auto commandCount = static_cast<unsigned>(weftrix::commandTable().size());
    const Case cases[] = {
        {"registerData", 1, "registerData"},
        {"registerNode", 1, "registerNode"},
        {"registerNode", 4, "registerNode wfCloth"},
        {"registerNode", 5, "registerNode wfSolver"},
        // After the line constraint has entered the manipulator table.
        {"registerNode", 10, "registerNode"},
        {"registerNode", 25, "registerNode"},
        {"registerCommand", 1, "registerCommand"},
        {"registerCommand", commandCount, "registerCommand"},
        {"registerUI", 1, "registerUI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " call " + std::to_string(c.nth));
        wfhost::clearMessages();
        wfhost::failNthCall(c.operation, c.nth);
        std::string error;
        EXPECT_FALSE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error));
        EXPECT_FALSE(wfhost::isPluginLoaded("weftrix"));
        // Exactly one message shows that the load stopped at the refused call and did not go on to
        // report others.
        EXPECT_EQ(statusMessages(c.text), 1);
        EXPECT_EQ(statusMessages("deregisterNode") + statusMessages("deregisterCommand") +
                      statusMessages("deregisterData"),
                  0)
            << "every registration is taken back cleanly";
        expectNothingLeft();
        wfhost::clearInjectedFailures();
    }
}

// A plug-in that holds one of Weftrix's names before Weftrix loads.
const char* takenName = "";

// The host is handed this function as it stands, so the name to take comes through takenName,
// which must be set before loading. Only wfBake is taken as a command; another name becomes a node
// type. The creators return null, as the test never creates a node or runs the command.
MStatus takeName(MObject object) {
    MFnPlugin plugin(object, "Tests", "1.0", "Any");
    if (std::string(takenName) == "wfBake") {
        return plugin.registerCommand("wfBake", [] { return static_cast<void*>(nullptr); });
    }
    return plugin.registerNode(
        takenName, MTypeId(0x7F1FF), [] { return static_cast<void*>(nullptr); },
        [] { return MStatus(MS::kSuccess); });
}

MStatus releaseName(MObject) {
    return MS::kSuccess;
}

TEST_F(PluginEntryTest, ANameAnotherPlugInHoldsFailsTheLoadWithItsText) {
    struct Case {
        const char* name;
        const char* text;
    };
    for (const Case& c :
         {Case{"wfSolverShape", "registerNode wfSolver"}, Case{"wfBake", "registerCommand"}}) {
        SCOPED_TRACE(c.name);
        takenName = c.name;
        std::string error;
        ASSERT_TRUE(wfhost::loadLinkedPlugin("takesAName", takeName, releaseName, error)) << error;
        // Recorded with the other plug-in loaded: the failed load must take back its own names and
        // leave the one that was already held.
        const std::vector<std::string> withTakenName = sorted(wfhost::registeredNames());
        wfhost::clearMessages();
        EXPECT_FALSE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error));
        EXPECT_EQ(statusMessages(c.text), 1);
        EXPECT_EQ(sorted(wfhost::registeredNames()), withTakenName);
        // Both rounds load the holder under the same plug-in name, so it has to go before the next
        // round.
        ASSERT_TRUE(wfhost::unloadPlugin("takesAName", error)) << error;
    }
}

TEST_F(PluginEntryTest, UnloadingTriesEveryRemovalAndFailsWhenAnyFailed) {
    std::string error;
    ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
    // The data type, a node type in the middle and the last command all refuse: each is reported, so the
    // removals after each refusal were made.
    wfhost::failNthCall("deregisterData", 1);
    wfhost::failNthCall("deregisterNode", 3);
    wfhost::failNthCall("deregisterCommand", static_cast<unsigned>(weftrix::commandTable().size()));
    // One refusal is enough to make the unload report failure, even though the other removals go
    // through. The list of names is not compared here, since three removals were refused; the
    // manipulator table must still be cleared.
    EXPECT_FALSE(wfhost::unloadPlugin("weftrix", error));
    EXPECT_EQ(statusMessages("deregisterData"), 1);
    EXPECT_EQ(statusMessages("deregisterNode"), 1);
    EXPECT_EQ(statusMessages("deregisterCommand"), 1);
    EXPECT_FALSE(wfhost::inManipConnectTable(kLineConstraint));
    EXPECT_FALSE(wfhost::inManipConnectTable(kPlaneConstraint));
}

TEST_F(PluginEntryTest, OnlyTheUserInterfaceScriptBesideTheModuleRunsAtLoad) {
    // Each script creates a transform of its own name, so the node found after loading tells which
    // script ran.
    const ScriptFolders folders(WEFTRIX_PLUGIN_PATH, "weftrix.mel",
                                "createNode transform -n \"besideModule\";\n",
                                "createNode transform -n \"inWorkingFolder\";\n");
    std::string error;
    ASSERT_TRUE(wfhost::loadPlugin(folders.module().string(), error)) << error;
    EXPECT_FALSE(wfhost::findNode("besideModule").isNull());
    EXPECT_TRUE(wfhost::findNode("inWorkingFolder").isNull());
    ASSERT_TRUE(wfhost::unloadPlugin("weftrix", error)) << error;
    wfhost::resetScene();
}

std::string buildPath(const std::string& year) {
    return std::string(WEFTRIX_BUILDS_FOLDER) + "/weftrix_" + year + "_x64/weftrix.so";
}

struct Deliverable {
    const char* year;
    const char* apiVersion;
};
// The API version cannot be built from the year: 2012 goes with 201208 and 2014 with 201404.
const Deliverable kDeliverables[] = {
    {"2011", "201100"}, {"2012", "201208"}, {"2013", "201300"}, {"2014", "201404"}, {"2015", "201500"},
};

TEST(PluginBuildsTest, EachBuildExportsItsApiVersionAsSevenBytesOfCharacters) {
    for (const Deliverable& deliverable : kDeliverables) {
        SCOPED_TRACE(deliverable.year);
        // RTLD_NOW resolves every function at once, so an unresolved one fails here and not at a
        // later call. RTLD_LOCAL keeps this build's symbols from serving modules loaded after it,
        // as all five export the same names.
        void* module = dlopen(buildPath(deliverable.year).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        const void* version = dlsym(module, "MApiVersion");
        ASSERT_NE(version, nullptr);
        Dl_info info;
        void* symbol = nullptr;
        // dlsym gives only an address. The ELF symbol entry, asked for with RTLD_DL_SYMENT, also
        // holds the size: six digits and the closing null make 7 bytes, whereas a pointer would
        // take 8 on a 64-bit build.
        ASSERT_NE(dladdr1(version, &info, &symbol, RTLD_DL_SYMENT), 0);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(static_cast<const ElfW(Sym)*>(symbol)->st_size, 7u);
        EXPECT_STREQ(static_cast<const char*>(version), deliverable.apiVersion);
        for (const char* entry : {"initializePlugin", "uninitializePlugin"}) {
            EXPECT_NE(dlsym(module, entry), nullptr) << entry;
        }
        dlclose(module);
    }
}

TEST_F(PluginEntryTest, AHostAt201300LoadsTheBuildsFor2011To2013Only) {
    wfhost::setHostApiVersion(201300);
    for (const Deliverable& deliverable : kDeliverables) {
        SCOPED_TRACE(deliverable.year);
        std::string error;
        // Both texts have six digits, so comparing them as strings orders them as numbers:
        // "201208" loads and "201404" does not.
        const bool loads = std::string(deliverable.apiVersion) <= "201300";
        EXPECT_EQ(static_cast<bool>(wfhost::loadPlugin(buildPath(deliverable.year), error)), loads) << error;
        if (loads) {
            // The version recorded is the one the module was built for, not the host's 201300.
            EXPECT_EQ(wfhost::pluginRegistrations("weftrix")->moduleApiVersion, deliverable.apiVersion);
            ASSERT_TRUE(wfhost::unloadPlugin("weftrix", error)) << error;
        }
        // Holds on both paths, after a refused load as well as after an unload.
        expectNothingLeft();
    }
}

} // namespace
