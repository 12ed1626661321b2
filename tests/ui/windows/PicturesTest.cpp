// The program's pictures: each loaded once from the resources, the flags in their proportions and
// colours, and a picture that cannot be loaded tried again.
#include "ui/windows/Pictures.h"

#include "tests/support/Screenshot.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class PicturesTest : public ::testing::Test {
protected:
    // Setting the source also has to bring the load count back to zero, since the tests count from
    // there. TearDown repeats it because one test points the source at a temporary folder, and
    // that static setting would otherwise carry over into later tests.
    void SetUp() override { Pictures::ZetBron(QString()); }
    void TearDown() override { Pictures::ZetBron(QString()); }
};

// The colour at a point given in fractions of the picture's width and height.
QColor at(const QPixmap& p, double x, double y) {
    // Scaling by width - 1 and height - 1 keeps fraction 1.0 on the last pixel instead of one past
    // it; at a width of 300, x = 0.5 gives int(149.5) = 149. The picture must not be null, which
    // the caller asserts first.
    const QImage img = p.toImage();
    return img.pixelColor(int(x * (img.width() - 1)), int(y * (img.height() - 1)));
}

::testing::AssertionResult near(const QColor& actual, QRgb expected) {
    const QColor e(expected);
    const int d = std::abs(actual.red() - e.red()) + std::abs(actual.green() - e.green()) +
                  std::abs(actual.blue() - e.blue());
    // The limit applies to the three channel differences added together: 0xD50808 against 0xDD0000
    // differs by 8 + 8 + 8 = 24 and still passes.
    if (d <= 24) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not " << e.name().toStdString();
}

}  // namespace

TEST_F(PicturesTest, EveryPictureLoadsFromTheResourcesOnce) {
    const struct {
        const char* name;
        // A function pointer rather than a stored picture, so that a picture is loaded only when
        // the loop reaches it; loading them all while building the array would spoil the count. It
        // returns the cache key because pixmaps and icons both have one.
        qint64 (*key)();
    } pictures[] = {
        {"kastrel300", [] { return Pictures::kastrel300().cacheKey(); }},
        {"Brevont", [] { return Pictures::Brevont().cacheKey(); }},
        {"Netherlands_flat", [] { return Pictures::Netherlands_flat().cacheKey(); }},
        {"Germany_flat", [] { return Pictures::Germany_flat().cacheKey(); }},
        {"France_flat", [] { return Pictures::France_flat().cacheKey(); }},
        {"United_Kingdom_flat", [] { return Pictures::United_Kingdom_flat().cacheKey(); }},
        {"date1", [] { return Pictures::date1().cacheKey(); }},
        {"infobut64", [] { return Pictures::infobut64().cacheKey(); }},
    };
    int loads = 0;
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const qint64 first = p.key();
        // The count must rise by exactly one at the first call for a picture and stay put at the
        // second: 1 after kastrel300, 8 after infobut64.
        EXPECT_EQ(Pictures::AantalLaadbeurten(), ++loads);
        EXPECT_EQ(p.key(), first) << "not the same picture";
        EXPECT_EQ(Pictures::AantalLaadbeurten(), loads) << "read again";
    }
    // Equal keys do not prove that a picture was read, since a null pixmap has key 0 each time.
    EXPECT_FALSE(Pictures::kastrel300().isNull());
    EXPECT_FALSE(Pictures::Brevont().isNull()) << "the JPEG was not read";
    EXPECT_FALSE(Pictures::date1().isNull());
    // What gets drawn is a pixmap taken from the icon, so that is checked as well as the icon
    // itself.
    EXPECT_FALSE(Pictures::date1().pixmap(16, 16).isNull());
    EXPECT_FALSE(Pictures::infobut64().pixmap(64, 64).isNull());
}

TEST_F(PicturesTest, FlagsHaveTheirProportionsAndColours) {
    // Points are fractions of width and height with the colour expected there. The stripes are
    // sampled at 0.15, 0.5 and 0.85, well inside each third. On the British flag the main diagonal
    // runs where x equals y, so (0.2, 0.233) lies just below it and (0.2, 0.167) just above; a
    // mirrored saltire would fail.
    const struct {
        const char* name;
        QPixmap picture;
        double ratio;  // width / height
        std::vector<std::tuple<double, double, QRgb>> points;
    } flags[] = {
        {"NL", Pictures::Netherlands_flat(), 1.5, {{0.5, 0.15, 0xAE1C28}, {0.5, 0.5, 0xFFFFFF}, {0.5, 0.85, 0x21468B}}},
        {"DE", Pictures::Germany_flat(), 5.0 / 3, {{0.5, 0.15, 0x000000}, {0.5, 0.5, 0xDD0000}, {0.5, 0.85, 0xFFCE00}}},
        {"FR", Pictures::France_flat(), 1.5, {{0.15, 0.5, 0x0055A4}, {0.5, 0.5, 0xFFFFFF}, {0.85, 0.5, 0xEF4135}}},
        // Union flag: red cross in the middle, blue fields, and the red saltire counterchanged: below
        // the diagonal in the hoist's upper quarter (the broad white above it), above it in the
        // fly's lower quarter.
        {"UK", Pictures::United_Kingdom_flat(), 2.0,
         {{0.5, 0.5, 0xC8102E}, {0.3, 0.1, 0x012169}, {0.2, 0.233, 0xC8102E}, {0.2, 0.167, 0xFFFFFF},
          {0.8, 0.767, 0xC8102E}, {0.8, 0.85, 0xFFFFFF}}},
    };
    for (const auto& f : flags) {
        SCOPED_TRACE(f.name);
        // Stops here on a null picture, whose zero height would make the ratio meaningless and
        // leave no pixels to sample.
        ASSERT_FALSE(f.picture.isNull());
        // The cast prevents integer division, which would turn 500 / 300 into 1 instead of 1.67.
        EXPECT_NEAR(double(f.picture.width()) / f.picture.height(), f.ratio, 0.02);
        for (const auto& [x, y, colour] : f.points) EXPECT_TRUE(near(at(f.picture, x, y), colour)) << x << "," << y;
    }
}

TEST_F(PicturesTest, TheLanguageCodesHaveTheirFlags) {
    // Comparing cache keys shows that VlagVoor hands out the very picture the getter holds, not a
    // second load that looks the same.
    EXPECT_EQ(Pictures::VlagVoor(QStringLiteral("NL")).cacheKey(), Pictures::Netherlands_flat().cacheKey());
    EXPECT_EQ(Pictures::VlagVoor(QStringLiteral("EN")).cacheKey(), Pictures::United_Kingdom_flat().cacheKey());
    EXPECT_EQ(Pictures::VlagVoor(QStringLiteral("DE")).cacheKey(), Pictures::Germany_flat().cacheKey());
    EXPECT_EQ(Pictures::VlagVoor(QStringLiteral("FR")).cacheKey(), Pictures::France_flat().cacheKey());
    EXPECT_TRUE(Pictures::VlagVoor(QStringLiteral("XX")).isNull());
    // Codes are matched with their case, so lower case counts as unknown and gives a null picture.
    EXPECT_TRUE(Pictures::VlagVoor(QStringLiteral("nl")).isNull());
}

TEST_F(PicturesTest, APictureThatCannotBeLoadedIsTriedAgainAndTheOthersAreNotAffected) {
    TempDir dir;
    // Only the British flag is there, under its file name with the hyphen.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/United-Kingdom_flat.png"), dir.path(QStringLiteral("United-Kingdom_flat.png"))));
    Pictures::ZetBron(dir.root());
    EXPECT_TRUE(Pictures::Germany_flat().isNull());
    EXPECT_TRUE(Pictures::Germany_flat().isNull());
    EXPECT_TRUE(Pictures::infobut64().isNull());
    // Two tries for the German flag plus one for the icon: failures are counted and not
    // remembered.
    EXPECT_EQ(Pictures::AantalLaadbeurten(), 3) << "a missing picture is looked for at every call";
    EXPECT_FALSE(Pictures::United_Kingdom_flat().isNull());
    EXPECT_FALSE(Pictures::United_Kingdom_flat().isNull());
    // Only the first of the two British calls read the file, taking the count from 3 to 4.
    EXPECT_EQ(Pictures::AantalLaadbeurten(), 4);

    // Once the file is there, the next call finds it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/Germany_flat.png"), dir.path(QStringLiteral("Germany_flat.png"))));
    EXPECT_FALSE(Pictures::Germany_flat().isNull());
}

// The logos and icons as the about window and the date fields will show them.
TEST_F(PicturesTest, SavesASheetOfAllPictures) {
    QPixmap canvas(760, 320);
    canvas.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the canvas before save()
        // is called.
        QPainter p(&canvas);
        p.drawPixmap(0, 0, Pictures::kastrel300());
        p.drawPixmap(310, 0, Pictures::Brevont());
        int x = 310;
        for (const QPixmap& flag : {Pictures::Netherlands_flat(), Pictures::Germany_flat(), Pictures::France_flat(),
                                    Pictures::United_Kingdom_flat()}) {
            p.drawPixmap(x, 120, flag);
            // Advances by the flag's own width plus a gap of 10, since the proportions differ: a
            // flag 90 wide at 310 puts the next one at 410.
            x += flag.width() + 10;
        }
        p.drawPixmap(310, 200, Pictures::infobut64().pixmap(64, 64));
        p.drawPixmap(390, 200, Pictures::date1().pixmap(32, 32));
    }
    // save() does not create folders, so the path is made first; mkpath also succeeds when it
    // already exists.
    QDir().mkpath(QStringLiteral(KASTREL_SCREENSHOT_DIR));
    EXPECT_TRUE(canvas.save(QStringLiteral(KASTREL_SCREENSHOT_DIR "/Pictures.png")));
}
