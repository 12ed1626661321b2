/*
 * Checks how pictures are scaled and where a logo, a date icon and its text are placed. A target
 * pixel is the mean of four samples, two columns by two rows, and the test pictures carry their
 * coordinates in their colours, so a result tells which source pixels were read. Enlarging and
 * shrinking choose their samples by different rules, separately for width and height. The layout
 * functions are compared with fixed numbers, and input that leaves nothing to draw has to give a
 * null picture or an empty size.
 */
#include "ui/support/PictureScaling.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// One row of pixels; column c carries red 20c and green 2c², so the mean of two columns a and b
// (each counted twice) is red 10(a + b) and green a² + b², which names the pair.
QImage codedRow(int width) {
    QImage img(width, 1, QImage::Format_ARGB32);
    // The code is exact up to column 11, where green is 242. At column 12 it would be 288, which
    // qRgb cuts to eight bits, so a wider row may only be read at its lower columns.
    for (int c = 0; c < width; ++c) img.setPixel(c, 0, qRgb(20 * c, 2 * c * c, 7));
    return img;
}

struct ScaleCase {
    int from;
    int to;
    // Needs exactly one pair for each target column, because the loop indexes it up to to - 1.
    std::vector<std::pair<int, int>> columns;  // the source columns x0, x1 read per target column
};

TEST(SchaalAfbeeldingTest, ReadsTheSourceColumnsOfTheTable) {
    // Equal sizes follow the enlarging rule, so 5 to 5 is not a plain copy: target column 1 starts
    // at 1 - 0.45 = 0.55 and mixes source columns 0 and 1.
    const ScaleCase cases[] = {
        {5, 5, {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {4, 8, {{0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}},
        {6, 5, {{0, 0}, {0, 1}, {1, 2}, {3, 3}, {4, 4}}},
        {8, 4, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
        {10, 4, {{0, 1}, {1, 3}, {4, 6}, {6, 8}}},
        {9, 3, {{0, 1}, {2, 4}, {5, 7}}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const QImage out = Conversie::SchaalAfbeelding(codedRow(c.from), c.to, 1);
        ASSERT_EQ(out.size(), QSize(c.to, 1));
        for (int i = 0; i < c.to; ++i) {
            const auto [a, b] = c.columns[size_t(i)];
            const QRgb p = out.pixel(i, 0);
            // Red alone gives only the sum of the two columns; green settles which they are.
            // Target column 1 of 10 to 4 reads columns 1 and 3: red 40 and green 10. Column 2 read
            // twice would also give red 40, but green 8.
            EXPECT_EQ(qRed(p), 10 * (a + b)) << "column " << i;
            EXPECT_EQ(qGreen(p), a * a + b * b) << "column " << i;
            EXPECT_EQ(qBlue(p), 7);
            EXPECT_EQ(qAlpha(p), 255);
        }
    }
    // 20 to 21: target column 11 starts at 11 x 20/21 - 0.45 = 10.03, so both samples are column 10.
    const QRgb p = Conversie::SchaalAfbeelding(codedRow(20), 21, 1).pixel(11, 0);
    EXPECT_EQ(qRed(p), 10 * 20);
    EXPECT_EQ(qGreen(p), 2 * 100);
}

TEST(SchaalAfbeeldingTest, AxesAreChosenApartAndRowsFollowTheSameRule) {
    // 4 x 8 to 8 x 4: enlarged in width, halved in height. Row r of the source has blue 10r.
    QImage src(4, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) src.setPixel(x, y, qRgb(40 * x, 0, 10 * y));
    const QImage out = Conversie::SchaalAfbeelding(src, 8, 4);
    ASSERT_EQ(out.size(), QSize(8, 4));
    // The same pairs as 4 to 8 in the table above; the rows follow 8 to 4, where target row j
    // reads source rows 2j and 2j + 1.
    const int x0[] = {0, 0, 0, 1, 1, 2, 2, 3}, x1[] = {0, 0, 1, 1, 2, 2, 3, 3};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(qRed(out.pixel(i, j)), (2 * 40 * x0[i] + 2 * 40 * x1[i]) / 4) << i << "," << j;
            // Row 1, for example, reads source rows 2 and 3: (2 x 20 + 2 x 30) / 4 = 25.
            EXPECT_EQ(qBlue(out.pixel(i, j)), (2 * 10 * (2 * j) + 2 * 10 * (2 * j + 1)) / 4) << i << "," << j;
        }
}

TEST(SchaalAfbeeldingTest, MeansDropTheirRemainderAndTransparencyIsLost) {
    QImage src(2, 2, QImage::Format_ARGB32);
    // Fully transparent, yet its red counts in full. ARGB32 keeps the colour of such a pixel; a
    // premultiplied format would turn it into 0.
    src.setPixel(0, 0, qRgba(10, 0, 0, 0));
    src.setPixel(1, 0, qRgba(11, 0, 0, 255));
    src.setPixel(0, 1, qRgba(11, 0, 0, 30));
    src.setPixel(1, 1, qRgba(11, 0, 0, 255));
    const QImage out = Conversie::SchaalAfbeelding(src, 1, 1);
    ASSERT_EQ(out.size(), QSize(1, 1));
    // The sum is 10 + 3 x 11 = 43, and 43 / 4 = 10.75 is cut to 10, not rounded to 11.
    EXPECT_EQ(qRed(out.pixel(0, 0)), 10);
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 255);
}

TEST(SchaalAfbeeldingTest, OnePixelFillsAnySizeAndFarEnlargingReadsTheEdge) {
    QImage dot(1, 1, QImage::Format_ARGB32);
    dot.setPixel(0, 0, qRgba(1, 2, 3, 0));
    const QImage big = Conversie::SchaalAfbeelding(dot, 19, 19);
    // The source pixel has alpha 0, but qRgb gives the expected value alpha 255: the result is
    // opaque.
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x) ASSERT_EQ(big.pixel(x, y), qRgb(1, 2, 3)) << x << "," << y;

    // Ratio 20: the last column's second sample lies past the source; it reads the edge column.
    const QImage wide = Conversie::SchaalAfbeelding(codedRow(2), 40, 1);
    // Both samples are column 1, so red is 10 x (1 + 1) and green 1 + 1.
    EXPECT_EQ(qRed(wide.pixel(39, 0)), 20);
    EXPECT_EQ(qGreen(wide.pixel(39, 0)), 2);
}

TEST(SchaalAfbeeldingTest, NoPictureForANullSourceOrASizeBelowOne) {
    const QImage src = codedRow(4);
    // Besides sizes below one, a width of 32768 is refused.
    const QSize sizes[] = {{0, 5}, {5, 0}, {-1, 5}, {0, 0}, {32768, 1}};
    for (const QSize& s : sizes)
        EXPECT_TRUE(Conversie::SchaalAfbeelding(src, s.width(), s.height()).isNull()) << s.width() << "x" << s.height();
    EXPECT_TRUE(Conversie::SchaalAfbeelding(QImage(), 4, 4).isNull());
}

struct LogoCase {
    QSize picture;
    QSize canvas;
    QRectF expected;
};

TEST(LogoPlacementTest, CentredAtOwnSizeOrShrunkToFit) {
    // A picture is shrunk in proportion when it does not fit and is never enlarged. 150 x 400
    // becomes 297 high and 150 x 297 / 400 = 111.375 wide; its left side, (289 - 111.375) / 2 =
    // 88.8, is cut to the whole pixel 88 while the width keeps its fraction.
    const LogoCase cases[] = {
        {{60, 40}, {98, 79}, {19, 19, 60, 40}},
        {{300, 300}, {289, 297}, {0, 4, 289, 289}},
        {{150, 400}, {289, 297}, {88, 0, 111.375, 297}},
        {{289, 297}, {289, 297}, {0, 0, 289, 297}},
        {{400, 100}, {289, 297}, {0, 112, 289, 72.25}},
        {{10, 10}, {289, 297}, {139, 143, 10, 10}},
    };
    for (const LogoCase& c : cases) {
        const QRectF r = logoPlacement(c.picture, c.canvas);
        EXPECT_EQ(r.topLeft(), c.expected.topLeft()) << c.picture.width() << "x" << c.picture.height();
        EXPECT_DOUBLE_EQ(r.width(), c.expected.width());
        EXPECT_DOUBLE_EQ(r.height(), c.expected.height());
    }
    // An empty picture would make the scale a division by zero; it gives an empty rectangle
    // instead.
    EXPECT_TRUE(logoPlacement(QSize(0, 0), QSize(98, 79)).isEmpty());
}

TEST(DateFieldLayoutTest, IconFollowsTheFieldHeightAndTextStartsAtATenth) {
    const DateFieldLayout square = dateFieldLayout(QSize(220, 36), QSize(16, 16));
    // The icon is the field height less 4 high, and the field height less 2 times the picture's
    // width to height ratio wide: 34 x 1 here and 34 x 2 = 68 below.
    EXPECT_EQ(square.icon, QSize(34, 32));
    // Two pixels stay free at the right: 220 - 34 - 2 = 184.
    EXPECT_EQ(square.iconTopLeft, QPoint(184, 2));
    EXPECT_DOUBLE_EQ(square.text.x(), 22.0);
    // The baseline lies at seven tenths of the height: 36 x 0.7 = 25.2.
    EXPECT_DOUBLE_EQ(square.text.y(), 25.2);

    const DateFieldLayout wide = dateFieldLayout(QSize(220, 36), QSize(32, 16));
    EXPECT_EQ(wide.icon, QSize(68, 32));
    EXPECT_EQ(wide.iconTopLeft, QPoint(150, 2));

    // Too low for an icon: the text is still placed, no icon is asked for.
    for (int h : {4, 3, 0}) {
        const DateFieldLayout low = dateFieldLayout(QSize(220, h), QSize(16, 16));
        EXPECT_TRUE(low.icon.isEmpty()) << h;
    }
    EXPECT_TRUE(dateFieldLayout(QSize(220, 36), QSize()).icon.isEmpty());
}

}  // namespace
