#pragma once

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

#include <string>

// Loads the plug-in into this process the first time a suite asks; the suites of one run share it.
inline void loadPluginOnce() {
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        loaded = static_cast<bool>(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error));
        ASSERT_TRUE(loaded) << error;
    }
}
