#include "ui/windows/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace Pictures {

namespace {

QString bron = QStringLiteral(":/");
int laadbeurten = 0;

struct Slot {
    QPixmap plaatje;
    QIcon reeks;
};

QString pad(const char* naam) { return QDir(bron).filePath(QString::fromLatin1(naam)); }

// A single picture, read from its resource.
QPixmap enkel(Slot& slot, const char* naam) {
    if (slot.plaatje.isNull()) {
        ++laadbeurten;
        slot.plaatje = QPixmap(pad(naam));
    }
    return slot.plaatje;
}

// A picture set from a list of one resource; the icon takes the file that suits the screen.
QIcon reeks(Slot& slot, const char* naam) {
    if (slot.reeks.isNull()) {
        ++laadbeurten;
        QIcon icoon;
        for (const QString& bestand : QStringList{pad(naam)})
            if (QFile::exists(bestand)) icoon.addFile(bestand);
        slot.reeks = icoon;
    }
    return slot.reeks;
}

enum { kKastrel300, kBrevont, kNederland, kDuitsland, kFrankrijk, kEngeland, kDate1, kInfobut64, kAantal };

void leeg();

// The slots exist from the first picture on (pictures need the application object) and are emptied
// when the application object goes.
Slot& slot(int i) {
    static Slot* vakken = [] {
        qAddPostRoutine(leeg);
        return new Slot[kAantal];
    }();
    return vakken[i];
}

void leeg() {
    for (int i = 0; i < kAantal; ++i) slot(i) = Slot();
}

}  // namespace

QPixmap kastrel300() { return enkel(slot(kKastrel300), "kastrel300.png"); }
QPixmap Brevont() { return enkel(slot(kBrevont), "Brevont.jpg"); }
QPixmap Netherlands_flat() { return enkel(slot(kNederland), "Netherlands_flat.png"); }
QPixmap Germany_flat() { return enkel(slot(kDuitsland), "Germany_flat.png"); }
QPixmap France_flat() { return enkel(slot(kFrankrijk), "France_flat.png"); }
QPixmap United_Kingdom_flat() { return enkel(slot(kEngeland), "United-Kingdom_flat.png"); }
QIcon date1() { return reeks(slot(kDate1), "date1.png"); }
QIcon infobut64() { return reeks(slot(kInfobut64), "infobut64.png"); }

QPixmap VlagVoor(const QString& taalCode) {
    if (taalCode == u"NL") return Netherlands_flat();
    if (taalCode == u"EN") return United_Kingdom_flat();
    if (taalCode == u"DE") return Germany_flat();
    if (taalCode == u"FR") return France_flat();
    return QPixmap();
}

int AantalLaadbeurten() { return laadbeurten; }

void ZetBron(const QString& map) {
    bron = map.isEmpty() ? QStringLiteral(":/") : map;
    laadbeurten = 0;
    leeg();
}

}  // namespace Pictures
