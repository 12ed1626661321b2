#include "ui/windows/Pictures.h"

#include <QString>

namespace Pictures {

namespace {
QImage held(QImage& slot, const char* name) {
    if (slot.isNull()) slot.load(QStringLiteral(":/pictures/") + QString::fromLatin1(name));
    return slot;
}
}  // namespace

QImage kastrel300() {
    static QImage picture;
    return held(picture, "kastrel300.png");
}

QImage Brevont() {
    static QImage picture;
    return held(picture, "Brevont.jpg");
}

QImage date1() {
    static QImage picture;
    return held(picture, "date1.png");
}

}  // namespace Pictures
