#pragma once

#include "core/Conversie.h"
#include "core/CoreSettings.h"
#include "core/RecordingHost.h"

#include <gtest/gtest.h>

// Every test starts from the program-start state, with a recording host and hand-filled settings.
class KastrelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Conversie::ResetState();
        setHost(&recorder);
        setCoreSettings(&settings);
    }
    void TearDown() override {
        setHost(nullptr);
        setCoreSettings(nullptr);
    }

    RecordingHost recorder;
    ManualSettings settings;
};
