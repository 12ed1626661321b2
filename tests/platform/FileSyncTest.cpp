// Syncing a file part by part in a thread of its own while it is written: the file is whole, and a
// sync that fails is reported when the thread ends, also after later ones succeeded.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include "platform/FileSync.h"

TEST(FileSyncTest, ABackgroundSyncFollowsTheWriting) {
    QTemporaryDir map;
    ASSERT_TRUE(map.isValid());
    QFile f(map.filePath(QStringLiteral("deel.sta")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QByteArray alles;
    {
        platform::BackgroundSync sync(int(f.handle()));
        for (int i = 0; i < 64; ++i) {
            const QByteArray blok(64 << 10, char('a' + i % 26));
            ASSERT_EQ(f.write(blok), blok.size());
            alles += blok;
            sync.request();
        }
        EXPECT_TRUE(sync.finish());
        EXPECT_TRUE(sync.finish());
        sync.request();  // after the end: nothing happens
    }
    EXPECT_TRUE(platform::syncDescriptor(int(f.handle())));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == alles);
}

// A pipe has no data on a disk: every sync of it fails.
TEST(FileSyncTest, AFailedBackgroundSyncIsReported) {
    const struct {
        const char* naam;
        int verzoeken;
        bool ok;
    } gevallen[] = {
        {"synced once", 1, false},
        {"synced many times", 20, false},
        {"never asked", 0, true},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        int pijp[2];
        ASSERT_EQ(::pipe(pijp), 0);
        {
            platform::BackgroundSync sync(pijp[1]);
            for (int i = 0; i < g.verzoeken; ++i) {
                sync.request();
                if (i % 5 == 0) ::usleep(1000);
            }
            EXPECT_EQ(sync.finish(), g.ok);
        }
        ::close(pijp[0]);
        ::close(pijp[1]);
    }
}
