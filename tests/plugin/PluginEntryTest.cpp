#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace {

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
