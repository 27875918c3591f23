#include <maya/MGlobal.h>

#include <wfhost/FailureInjection.h>
#include <wfhost/HostControl.h>
#include <wfhost/MessageLog.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace {

bool logged(wfhost::Message::Kind kind, const std::string& prefix) {
    for (const wfhost::Message& message : wfhost::messages()) {
        if (message.kind == kind && message.text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// Whether the host knows the command: run without arguments, the bake command refuses with its own text.
bool bakeCommandRuns() {
    wfhost::clearMessages();
    MGlobal::executeCommand("wfBake");
    return logged(wfhost::Message::Kind::Error, "specify a node");
}

class PluginCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        wfhost::resetScene();
        std::string error;
        if (wfhost::isPluginLoaded("weftrix")) {
            ASSERT_TRUE(wfhost::unloadPlugin("weftrix", error)) << error;
        }
        wfhost::clearMessages();
    }
    void TearDown() override {
        wfhost::clearInjectedFailures();
        std::string error;
        if (wfhost::isPluginLoaded("weftrix")) {
            wfhost::unloadPlugin("weftrix", error);
        }
    }
};

TEST_F(PluginCommandsTest, CommandsComeWithTheLoadAndGoWithTheUnload) {
    std::string error;
    EXPECT_FALSE(bakeCommandRuns());
    ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
    EXPECT_TRUE(bakeCommandRuns());
    ASSERT_TRUE(wfhost::unloadPlugin("weftrix", error)) << error;
    EXPECT_FALSE(bakeCommandRuns());
    EXPECT_FALSE(logged(wfhost::Message::Kind::Status, "deregister"));
}

TEST_F(PluginCommandsTest, ARefusedCommandIsReportedAndTheLoadGoesOn) {
    std::string error;
    wfhost::failNthCall("registerCommand", 1);
    ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
    EXPECT_TRUE(logged(wfhost::Message::Kind::Status, "registerCommand: "));
    EXPECT_FALSE(bakeCommandRuns());
    wfhost::clearMessages();
    // Shut-down still removes every node type; the command it cannot remove makes it fail.
    EXPECT_FALSE(wfhost::unloadPlugin("weftrix", error));
    EXPECT_TRUE(logged(wfhost::Message::Kind::Status, "deregisterCommand: "));
    EXPECT_FALSE(logged(wfhost::Message::Kind::Status, "deregisterNode"));
}

TEST_F(PluginCommandsTest, ACommandThatCannotBeRemovedFailsTheUnloadAfterTheNodeTypes) {
    std::string error;
    ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
    wfhost::failNthCall("deregisterCommand", 1);
    EXPECT_FALSE(wfhost::unloadPlugin("weftrix", error));
    EXPECT_TRUE(logged(wfhost::Message::Kind::Status, "deregisterCommand: "));
    EXPECT_FALSE(logged(wfhost::Message::Kind::Status, "deregisterNode"));
}

TEST(PluginEntryTest, LoadsUnloadsAndLoadsAgain) {
    wfhost::resetScene();
    std::string error;
    ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
    EXPECT_TRUE(wfhost::isPluginLoaded("weftrix"));
    ASSERT_TRUE(wfhost::unloadPlugin("weftrix", error)) << error;
    EXPECT_FALSE(wfhost::isPluginLoaded("weftrix"));
    ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
    ASSERT_TRUE(wfhost::unloadPlugin("weftrix", error)) << error;
}

TEST(PluginEntryTest, ExportsItsHostApiVersionAsCharacters) {
    void* module = dlopen(WEFTRIX_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto* version = static_cast<const char*>(dlsym(module, "MApiVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version, "201500");
    EXPECT_EQ(std::strlen(version), 6u);
    for (const char* entry : {"initializePlugin", "uninitializePlugin"}) {
        EXPECT_NE(dlsym(module, entry), nullptr) << entry;
    }
    dlclose(module);
}

} // namespace
