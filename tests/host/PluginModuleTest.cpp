// The loader's check of a module's host API version, and where scripts given by a relative name are found.
#include <maya/MGlobal.h>

#include <wfhost/HostControl.h>

#include "tests/support/ScriptFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string versionPlugin(const std::string& version) {
    return std::string(VERSION_TEST_PLUGIN_FOLDER) + "/version_" + version + ".so";
}

class PluginModuleTest : public ::testing::Test {
protected:
    // Puts the host version back and unloads what a failed assertion may have left loaded, because
    // both outlive a test and would change the result of the next one.
    void TearDown() override {
        wfhost::setHostApiVersion(201500);
        std::string error;
        for (const char* name : {"version_none", "version_2015x0", "version_201400"}) {
            if (wfhost::isPluginLoaded(name)) {
                wfhost::unloadPlugin(name, error);
            }
        }
    }
};

TEST_F(PluginModuleTest, AModuleLoadsOnlyWithAnApiVersionNoNewerThanTheHosts) {
    struct Case {
        std::string version;
        int hostVersion;
        bool loads;
        std::string refusal;
    };
    // The same module is tried on a host one version older, equal and newer: 201400 is refused at
    // 201300 and accepted at 201400 and 201500.
    const Case cases[] = {
        {"none", 201500, false, "exports no MApiVersion"},
        {"2015x0", 201500, false, "exports the API version \"2015x0\", which is not six digits"},
        {"201400", 201300, false, "was built for API version 201400, newer than this host's 201300"},
        {"201400", 201400, true, ""},
        {"201400", 201500, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version + " on a host at " + std::to_string(c.hostVersion));
        // Has to come before the load, since the module's version is compared with the host's
        // while it loads.
        wfhost::setHostApiVersion(c.hostVersion);
        std::string error;
        EXPECT_EQ(static_cast<bool>(wfhost::loadPlugin(versionPlugin(c.version), error)), c.loads);
        // A loaded module goes by its file name without folder and extension, so
        // ".../version_201400.so" is asked for as "version_201400".
        const std::string name = "version_" + c.version;
        EXPECT_EQ(wfhost::isPluginLoaded(name), c.loads);
        if (c.loads) {
            EXPECT_EQ(wfhost::pluginRegistrations(name)->moduleApiVersion, c.version);
            // The next case may load the same module again, so it must not find it loaded.
            ASSERT_TRUE(wfhost::unloadPlugin(name, error)) << error;
        } else {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        }
    }
}

TEST_F(PluginModuleTest, ARelativeScriptNameIsLookedUpBesideTheLoadedModulesAndNeverInTheWorkingFolder) {
    wfhost::resetScene();
    // Both scripts have the same name but create differently named nodes, so the node that appears
    // tells which of the two was run.
    const ScriptFolders folders(versionPlugin("201400"), "probe.mel",
                                "createNode transform -n \"besideModule\";\n",
                                "createNode transform -n \"inWorkingFolder\";\n");
    // No module from that folder is loaded yet, so the name is found nowhere, although the working
    // folder holds a script of that name.
    EXPECT_FALSE(MGlobal::sourceFile("probe.mel"));
    EXPECT_TRUE(wfhost::findNode("inWorkingFolder").isNull());

    std::string error;
    ASSERT_TRUE(wfhost::loadPlugin(folders.module().string(), error)) << error;
    EXPECT_TRUE(MGlobal::sourceFile("probe.mel"));
    EXPECT_FALSE(wfhost::findNode("besideModule").isNull());
    EXPECT_TRUE(wfhost::findNode("inWorkingFolder").isNull());

    // A full name is taken as it is.
    EXPECT_TRUE(MGlobal::sourceFile((folders.workingFolder() / "probe.mel").c_str()));
    EXPECT_FALSE(wfhost::findNode("inWorkingFolder").isNull());

    ASSERT_TRUE(wfhost::unloadPlugin("version_201400", error)) << error;
    EXPECT_FALSE(MGlobal::sourceFile("probe.mel")) << "the folder leaves the script path with its module";
    wfhost::resetScene();
}

} // namespace
