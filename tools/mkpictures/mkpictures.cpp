// mkpictures: draws the program's pictures into a folder.
//
//   mkpictures <folder>
//
// Writes kastrel300.png, Brevont.jpg, Netherlands_flat.png, Germany_flat.png, France_flat.png,
// United-Kingdom_flat.png, date1.png, infobut64.png and the launcher icon kastrel.png. The flags
// follow their official proportions and colours; the logos and icons are Kastrel's own. Exit code 1
// when a file cannot be written.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <cstdio>
#include <functional>

namespace {

// A flag of w x h units drawn at `scale` pixels per unit, with a thin grey edge so that white
// parts stand out on a white button.
QImage flag(int w, int h, int scale, const std::function<void(QPainter&)>& draw) {
    QImage img(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setClipRect(QRectF(0, 0, w, h));
    draw(p);
    p.setClipping(false);
    p.resetTransform();
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, img.width() - 1, img.height() - 1));
    return img;
}

void stripes(QPainter& p, int w, int h, bool vertical, std::initializer_list<QColor> colours) {
    const int n = int(colours.size());
    int i = 0;
    for (const QColor& c : colours) {
        const QRectF r = vertical ? QRectF(double(w) * i / n, 0, double(w) / n, h)
                                  : QRectF(0, double(h) * i / n, w, double(h) / n);
        p.fillRect(r, c);
        ++i;
    }
}

// Netherlands: 2:3, red, white and blue bands of equal height.
QImage netherlands() {
    return flag(3, 2, 32, [](QPainter& p) {
        stripes(p, 3, 2, false, {QColor(0xAE, 0x1C, 0x28), Qt::white, QColor(0x21, 0x46, 0x8B)});
    });
}

// Germany: 3:5, black, red and gold bands of equal height.
QImage germany() {
    return flag(5, 3, 20, [](QPainter& p) {
        stripes(p, 5, 3, false, {Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)});
    });
}

// France: 2:3, blue, white and red bands of equal width.
QImage france() {
    return flag(3, 2, 32, [](QPainter& p) {
        stripes(p, 3, 2, true, {QColor(0x00, 0x55, 0xA4), Qt::white, QColor(0xEF, 0x41, 0x35)});
    });
}

// United Kingdom: 1:2 on a 60 x 30 grid. White saltire 6 wide, red saltire 2 wide set off against
// the white (counterchanged: in each quarter the red lies on the clockwise side of the diagonal),
// white cross 10 wide, red cross 6 wide.
QImage unitedKingdom() {
    return flag(60, 30, 2, [](QPainter& p) {
        const QColor blue(0x01, 0x21, 0x69), red(0xC8, 0x10, 0x2E);
        p.fillRect(QRectF(0, 0, 60, 30), blue);
        p.setPen(QPen(Qt::white, 6));
        p.drawLine(QPointF(0, 0), QPointF(60, 30));
        p.drawLine(QPointF(60, 0), QPointF(0, 30));
        // Each quarter keeps the half of its diagonal band that lies clockwise of the diagonal.
        const QPointF c(30, 15);
        const struct {
            QPointF corner;
            QPolygonF half;
        } quarters[] = {
            {QPointF(0, 0), QPolygonF{{QPointF(0, 0), c, QPointF(0, 15), QPointF(0, 0)}}},
            {QPointF(60, 0), QPolygonF{{QPointF(60, 0), c, QPointF(30, 0), QPointF(60, 0)}}},
            {QPointF(60, 30), QPolygonF{{QPointF(60, 30), c, QPointF(60, 15), QPointF(60, 30)}}},
            {QPointF(0, 30), QPolygonF{{QPointF(0, 30), c, QPointF(30, 30), QPointF(0, 30)}}},
        };
        p.setPen(QPen(red, 4));
        for (const auto& q : quarters) {
            p.save();
            QPainterPath clip;
            clip.addPolygon(q.half);
            p.setClipPath(clip, Qt::IntersectClip);
            p.drawLine(q.corner, c);
            p.restore();
        }
        p.fillRect(QRectF(25, 0, 10, 30), Qt::white);
        p.fillRect(QRectF(0, 10, 60, 10), Qt::white);
        p.fillRect(QRectF(27, 0, 6, 30), red);
        p.fillRect(QRectF(0, 12, 60, 6), red);
    });
}

// The info icon: a blue disc with a white "i" (dot and stem).
QImage info() {
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(0x3A, 0x8E, 0xE6));
    g.setColorAt(1, QColor(0x1B, 0x5F, 0xB4));
    p.setPen(QPen(QColor(0x15, 0x4C, 0x91), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 58, 58));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(27, 12, 10, 10));
    p.drawRoundedRect(QRectF(27.5, 26, 9, 26), 2, 2);
    return img;
}

// The calendar icon of the date fields: a page with a red head, two rings and a grid of days.
QImage calendar() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(2.5, 4.5, 27, 25);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawRect(QRectF(3, 5, 26, 7));
    p.setBrush(QColor(0x44, 0x44, 0x44));
    p.drawRoundedRect(QRectF(8, 2, 3, 7), 1.5, 1.5);
    p.drawRoundedRect(QRectF(21, 2, 3, 7), 1.5, 1.5);
    p.setBrush(QColor(0x90, 0x90, 0x90));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) p.drawRect(QRectF(6 + c * 5.5, 15 + r * 4.5, 3.5, 3));
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawRect(QRectF(6 + 2 * 5.5, 15 + 1 * 4.5, 3.5, 3));
    return img;
}

// A hovering kestrel seen from below: long pointed wings, a long tail with a rounded end, the
// head in front.
QPainterPath kestrel() {
    QPainterPath bird;
    bird.moveTo(0, -40);                        // crown
    bird.cubicTo(8, -40, 11, -31, 8, -22);      // right cheek to shoulder
    bird.cubicTo(34, -30, 80, -26, 116, 2);     // leading edge to the pointed tip
    bird.cubicTo(96, 2, 80, 6, 66, 10);         // primaries
    bird.cubicTo(48, 12, 26, 10, 12, 18);       // trailing edge back to the body
    bird.lineTo(17, 64);                        // tail, right side
    bird.cubicTo(10, 72, -10, 72, -17, 64);     // rounded end of the tail
    bird.lineTo(-12, 18);
    bird.cubicTo(-26, 10, -48, 12, -66, 10);
    bird.cubicTo(-80, 6, -96, 2, -116, 2);
    bird.cubicTo(-80, -26, -34, -30, -8, -22);
    bird.cubicTo(-11, -31, -8, -40, 0, -40);
    bird.closeSubpath();
    return bird;
}

// The dark wing tips of the kestrel.
QPainterPath wingTips() {
    QPainterPath tips;
    tips.moveTo(84, -12);
    tips.cubicTo(98, -6, 108, -2, 116, 2);
    tips.cubicTo(100, 2, 88, 4, 76, 8);
    tips.closeSubpath();
    tips.moveTo(-84, -12);
    tips.cubicTo(-98, -6, -108, -2, -116, 2);
    tips.cubicTo(-100, 2, -88, 4, -76, 8);
    tips.closeSubpath();
    return tips;
}

// The kestrel on a warm disc, in the 300 x 300 frame of the logo (the disc spans 38..262 x 6..230).
void productMark(QPainter& p) {
    QLinearGradient sky(0, 10, 0, 230);
    sky.setColorAt(0, QColor(0xFF, 0xE3, 0xB0));
    sky.setColorAt(1, QColor(0xF2, 0xA6, 0x5A));
    p.setPen(QPen(QColor(0x9C, 0x4A, 0x22), 4));
    p.setBrush(sky);
    p.drawEllipse(QRectF(40, 8, 220, 220));
    p.translate(150, 112);
    p.scale(0.84, 0.84);
    p.setPen(QPen(QColor(0x3B, 0x2A, 0x22), 2));
    p.setBrush(QColor(0xA9, 0x4B, 0x23));
    p.drawPath(kestrel());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3B, 0x2A, 0x22));
    p.drawPath(wingTips());
    p.setBrush(QColor(0x6E, 0x7F, 0x8E));  // slate head and tail band
    p.drawEllipse(QRectF(-8, -38, 16, 16));
    p.drawRect(QRectF(-15.5, 56, 31, 5));
}

// The product logo: the mark with the name below.
QImage productLogo() {
    QImage img(300, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    productMark(p);
    p.resetTransform();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(46);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x5A, 0x2A, 0x14));
    p.drawText(QRectF(0, 232, 300, 64), Qt::AlignCenter, QStringLiteral("Kastrel"));
    return img;
}

// The launcher icon: the logo's mark alone, filling a 256 x 256 icon.
QImage launcherIcon() {
    QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = 248.0 / 224.0;
    p.translate(4 - 38 * scale, 4 - 6 * scale);
    p.scale(scale, scale);
    productMark(p);
    return img;
}

// The maker's logo: a small mark of three rising bars and the name "Brevont Software".
QImage makerLogo() {
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor teal(0x0E, 0x6E, 0x74);
    p.setPen(Qt::NoPen);
    p.setBrush(teal);
    p.drawRoundedRect(QRectF(14, 22, 56, 56), 10, 10);
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) {
        const double h = 14 + 10 * i;
        p.drawRoundedRect(QRectF(24 + i * 13, 68 - h, 9, h), 2, 2);
    }
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(34);
    name.setBold(true);
    p.setFont(name);
    p.setPen(teal);
    p.drawText(QRectF(84, 16, 212, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Brevont"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(17);
    p.setFont(sub);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.drawText(QRectF(86, 56, 212, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Software"));
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkpictures <folder>\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "mkpictures: cannot make %s\n", argv[1]);
        return 1;
    }
    const struct {
        const char* name;
        QImage image;
        const char* format;
    } pictures[] = {
        {"kastrel300.png", productLogo(), "PNG"},
        {"Brevont.jpg", makerLogo(), "JPG"},
        {"Netherlands_flat.png", netherlands(), "PNG"},
        {"Germany_flat.png", germany(), "PNG"},
        {"France_flat.png", france(), "PNG"},
        {"United-Kingdom_flat.png", unitedKingdom(), "PNG"},
        {"date1.png", calendar(), "PNG"},
        {"infobut64.png", info(), "PNG"},
        {"kastrel.png", launcherIcon(), "PNG"},
    };
    for (const auto& picture : pictures) {
        const QString path = out.filePath(QString::fromLatin1(picture.name));
        if (!picture.image.save(path, picture.format, 92)) {
            std::fprintf(stderr, "mkpictures: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
