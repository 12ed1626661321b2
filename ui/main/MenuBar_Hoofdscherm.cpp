/*
 * Builds the bar in a single walk over the menu table and hands out its items by name. Object
 * names tie it together: a menu named in one pass is found as the parent in a later one, and
 * item() searches those names afterwards. Only the bar itself is kept, in a pointer that clears
 * when the bar is destroyed.
 */
#include "ui/main/MenuBar_Hoofdscherm.h"

#include "ui/main/MenuTable.h"

#include <QAction>
#include <QMenu>

#include <cstring>

QPointer<MenuBar_Hoofdscherm> MenuBar_Hoofdscherm::instance_;

MenuBar_Hoofdscherm::MenuBar_Hoofdscherm(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("MenuBar_Hoofdscherm"));
    setNativeMenuBar(false);
    using MenuTabel::Soort;
    for (const MenuTabel::Rij& rij : MenuTabel::kRijen) {
        const QString naam = QString::fromLatin1(rij.naam);
        const QString tekst = QString::fromUtf8(rij.tekst);
        const bool opBalk = std::strcmp(rij.ouder, "MenuBar") == 0;
        QMenu* ouder = opBalk ? nullptr : findChild<QMenu*>(QString::fromLatin1(rij.ouder));
        // Only Menu and Submenu rows may sit on the bar; the other kinds are added through ouder,
        // which is null there.
        Q_ASSERT(opBalk || ouder);
        QAction* item = nullptr;
        switch (rij.soort) {
        case Soort::Menu:
        case Soort::Submenu: {
            QMenu* menu = opBalk ? addMenu(tekst) : ouder->addMenu(tekst);
            menu->setObjectName(naam);
            item = menu->menuAction();
            break;
        }
        case Soort::Separator:
            item = ouder->addSeparator();
            break;
        case Soort::Command:
        case Soort::Check:
        case Soort::Numbered:
            item = new QAction(tekst, ouder);
            item->setCheckable(rij.soort == Soort::Check);
            ouder->addAction(item);
            break;
        }
        item->setObjectName(naam);
    }
}

MenuBar_Hoofdscherm* MenuBar_Hoofdscherm::ImplicitInstance() {
    if (!instance_) instance_ = new MenuBar_Hoofdscherm;
    return instance_;
}

QAction* MenuBar_Hoofdscherm::item(const QString& naam) const { return findChild<QAction*>(naam); }
