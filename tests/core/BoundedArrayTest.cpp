/*
 * Checks the bounds and the storage of TextArray, a table whose upper bound is itself a valid row.
 * Rows are stored only as far as they were written; those beyond read as empty text but still
 * count in the bound. Writing goes through set, at or store, and the bound changes through redim,
 * redimPreserve, removeAt, append or a whole new vector.
 */
#include "core/BoundedArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QString tekst(int i) { return QStringLiteral("rij %1").arg(i); }

}  // namespace

TEST(BoundedArrayTest, UnwrittenRowsReadEmptyAndCountInTheBound) {
    // Rows run from 0 to 100000 inclusive, which makes 100001 of them.
    TextArray a("a", 100000);
    EXPECT_EQ(a.ubound(), 100000);
    EXPECT_EQ(a.count(), 100001);
    a.set(3, tekst(3));
    a.set(100000, tekst(100000));
    EXPECT_EQ(a[3], tekst(3));
    EXPECT_EQ(a[100000], tekst(100000));
    for (qsizetype i : {0, 2, 4, 500, 99999}) EXPECT_TRUE(a[i].isEmpty()) << i;
    EXPECT_THROW(a.set(100001, tekst(1)), BoundsError);
    // A new bound forgets every row.
    a.redim(10);
    EXPECT_EQ(a.ubound(), 10);
    EXPECT_TRUE(a[3].isEmpty());
    EXPECT_THROW(a.at(11), BoundsError);
}

TEST(BoundedArrayTest, AReferenceStaysValidWhileTheTableFills) {
    TextArray a("a", 5000);
    QString& eerste = a.at(1);
    eerste = tekst(1);
    // The address is kept as well as the reference, because code may hold on to a row while later
    // rows are added; growth must not move it.
    const QString* adres = &a[1];
    for (int i = 2; i <= 5000; ++i) a.set(i, tekst(i));
    EXPECT_EQ(&a[1], adres);
    EXPECT_EQ(eerste, tekst(1));
    eerste = QStringLiteral("nieuw");
    EXPECT_EQ(a[1], QStringLiteral("nieuw"));
    // A swap of two rows, one not written before.
    TextArray b("b", 10);
    b.set(1, tekst(1));
    std::swap(b.at(1), b.at(9));
    EXPECT_TRUE(b[1].isEmpty());
    EXPECT_EQ(b[9], tekst(1));
}

TEST(BoundedArrayTest, AStoreInOrderStaysInTheReservedStorage) {
    TextArray a("a", 3000);
    a.store(0, tekst(0));
    // Taken after the first store, so the 3000 stores that follow must fit without moving row 0.
    const QString* adres = &a[0];
    for (int i = 1; i <= 3000; ++i) a.store(i, tekst(i));
    EXPECT_EQ(&a[0], adres);
    EXPECT_EQ(a.written(), 3001);
    for (int i : {0, 1, 1500, 3000}) EXPECT_EQ(a[i], tekst(i)) << i;
    EXPECT_THROW(a.store(3001, tekst(1)), BoundsError);
    // A row stored again, and a row past the next one: the rows between read empty.
    a.store(7, QStringLiteral("nieuw"));
    EXPECT_EQ(a[7], QStringLiteral("nieuw"));
    TextArray b("b", 10);
    b.store(4, tekst(4));
    // written() is one past the highest stored row: storing row 4 first creates rows 0 to 3 as
    // empty ones.
    EXPECT_EQ(b.written(), 5);
    EXPECT_TRUE(b[2].isEmpty());
    b.store(5, tekst(5));
    EXPECT_EQ(b[4], tekst(4));
    EXPECT_EQ(b[5], tekst(5));
    EXPECT_EQ(b.ubound(), 10);
}

TEST(BoundedArrayTest, BoundChangesKeepTheWrittenRows) {
    struct Geval {
        const char* wat;
        void (*stap)(TextArray&);
        qsizetype ubound;
        std::vector<QString> verwacht;  // rows 0..4
    };
    // Every case starts with bound 10 and texts in rows 1 and 3. Removing row 1 brings row 3 to 2,
    // and removing a row lowers the bound to 9 even when that row was never written. append puts
    // its text at the new bound 11, not after the last written row.
    const Geval gevallen[] = {
        {"grow", [](TextArray& a) { a.redimPreserve(20); }, 20, {{}, tekst(1), {}, tekst(3), {}}},
        {"shrink below the written rows", [](TextArray& a) { a.redimPreserve(2); }, 2, {{}, tekst(1), {}, {}, {}}},
        {"shrink within the unwritten rows", [](TextArray& a) { a.redimPreserve(6); }, 6,
         {{}, tekst(1), {}, tekst(3), {}}},
        {"remove a written row", [](TextArray& a) { a.removeAt(1); }, 9, {{}, {}, tekst(3), {}, {}}},
        {"remove an unwritten row", [](TextArray& a) { a.removeAt(7); }, 9, {{}, tekst(1), {}, tekst(3), {}}},
        {"append after the bound", [](TextArray& a) { a.append(tekst(11)); }, 11, {{}, tekst(1), {}, tekst(3), {}}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        TextArray a("a", 10);
        a.set(1, tekst(1));
        a.set(3, tekst(3));
        g.stap(a);
        EXPECT_EQ(a.ubound(), g.ubound);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], g.verwacht[size_t(i)]) << i;
    }
    TextArray a("a", 10);
    a.append(tekst(11));
    EXPECT_EQ(a[11], tekst(11));
    EXPECT_TRUE(a[10].isEmpty());
}

TEST(BoundedArrayTest, TheWholeTableAsOneVector) {
    TextArray a("a", 4);
    a.set(2, tekst(2));
    // Through a const reference the table can only be read, yet items() must still show all five
    // rows, including the unwritten ones.
    const TextArray& alleenLezen = a;
    EXPECT_EQ(alleenLezen.items(), (std::vector<QString>{{}, {}, tekst(2), {}, {}}));
    // A vector put in its place sets the bound.
    a.items() = {tekst(0), tekst(1)};
    // Two elements give rows 0 and 1, so row 2 is now out of bounds.
    EXPECT_EQ(a.ubound(), 1);
    EXPECT_EQ(a[1], tekst(1));
    EXPECT_THROW(a.set(2, tekst(2)), BoundsError);
}
