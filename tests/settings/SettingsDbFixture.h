#pragma once

#include "settings/SettingsDatabase.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/TempDir.h"

// A test with a fresh settings database in a temporary folder.
class SettingsDbTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        ASSERT_TRUE(Conversie::ZetDatabaseSleutel(dir.root()));
        ASSERT_TRUE(Conversie::MaakDatabase());
    }
    void exec(const char* sql) {
        SqlDb db = Conversie::OpenDatabase();
        db.exec(sql);
    }
    int count(const char* sql) {
        SqlDb db = Conversie::OpenDatabase();
        SqlStatement q = db.prepare(sql);
        return q.next() ? q.text(0).toInt() : -1;
    }
    // Makes the database unusable for the code under test: it no longer opens with the key.
    void loseKey() { Conversie::sDatabaseSleutel = QByteArray(32, '\x5a'); }

    TempDir dir;
};
