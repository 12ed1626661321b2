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

// Tests of the routines that rewrite the input lines: the lines as the reader leaves them, and back.
class LineTableTest : public KastrelTest {
protected:
    static void setLines(const QStringList& in) {
        for (int i = 0; i < in.size(); ++i) Conversie::sRegels.set(i, in[i]);
        Conversie::iAantalRegels = int(in.size());
    }
    static QStringList lines() {
        QStringList out;
        for (int i = 0; i < Conversie::iAantalRegels; ++i) out << Conversie::sRegels[i];
        return out;
    }
};
