#pragma once

#include "core/Conversie.h"
#include "core/CoreSettings.h"
#include "core/Meldingen.h"
#include "core/RecordingHost.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace kastreltest {

// The program's own messages (1000 on) from the source of the language database, the interface
// language `taal` (1 NL, 2 EN, 3 DE, 4 FR) with Dutch and English beside it, as the start loads them.
inline void laadMeldingen(int taal = 1) {
    static const std::vector<QStringList> rijen = [] {
        std::vector<QStringList> uit;
        QFile f(QStringLiteral(KASTREL_LANGUAGE_TSV));
        if (!f.open(QIODevice::ReadOnly)) return uit;
        for (const QByteArray& regel : f.readAll().split('\n')) {
            const QStringList velden = QString::fromUtf8(regel).remove(u'\r').split(u'\t');
            if (velden.size() == 5 && velden[0].toInt() >= Melding::kEersteMelding) uit.push_back(velden);
        }
        return uit;
    }();
    EXPECT_FALSE(rijen.empty()) << KASTREL_LANGUAGE_TSV;
    for (const QStringList& r : rijen) Melding::bZetTekst(r[0].toInt(), r[taal], r[1], r[2]);
}

}  // namespace kastreltest

// Every test starts from the program-start state, with a recording host, hand-filled settings and
// the program's own messages in Dutch.
class KastrelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Conversie::ResetState();
        kastreltest::laadMeldingen();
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
