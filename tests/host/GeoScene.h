#pragma once

#include "TestScene.h"

// Loads the geometry test plug-in as well; every test gets a new scene and an empty message log.
class GeoScene : public TestScene {
protected:
    static void SetUpTestSuite() {
        TestScene::SetUpTestSuite();
        std::string error;
        ASSERT_TRUE(wfhost::loadPlugin(GEO_TEST_PLUGIN_PATH, error)) << error;
    }

    static bool loggedError() {
        for (const auto& message : wfhost::messages()) {
            if (message.kind == wfhost::Message::Kind::Error) {
                return true;
            }
        }
        return false;
    }
};
