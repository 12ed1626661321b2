// Asking the disk to start on part of a file is a hint: it holds for a written file, and a descriptor
// that is no file says no instead of failing the writer.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include "platform/FileSync.h"

TEST(FileSyncTest, WritebackStartsOnAWrittenFileOnly) {
    QTemporaryDir map;
    ASSERT_TRUE(map.isValid());
    QFile f(map.filePath(QStringLiteral("deel.sta")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray blok(1 << 20, 'x');
    ASSERT_EQ(f.write(blok), blok.size());
    EXPECT_TRUE(platform::startWriteback(int(f.handle()), 0, blok.size()));
    EXPECT_TRUE(platform::startWriteback(int(f.handle()), 4096, 8192));
    EXPECT_TRUE(platform::syncDescriptor(int(f.handle())));

    int pijp[2];
    ASSERT_EQ(::pipe(pijp), 0);
    EXPECT_FALSE(platform::startWriteback(pijp[1], 0, 4096));
    ::close(pijp[0]);
    ::close(pijp[1]);
    EXPECT_FALSE(platform::startWriteback(-1, 0, 4096));
}
