#pragma once

#include <QMenuBar>
#include <QPointer>

class QAction;

// The main window's menu bar: five menus, built once from the menu table with every item named.
// Items are QActions; a menu or submenu is reached through its menuAction(), which bears the same
// name.
class MenuBar_Hoofdscherm : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuBar_Hoofdscherm(QWidget* parent = nullptr);

    // The one menu bar: made on the first call, the same bar afterwards until it is destroyed (with
    // the window it is installed on).
    static MenuBar_Hoofdscherm* ImplicitInstance();

    // The item of a name anywhere in the tree, nullptr when none bears it.
    QAction* item(const QString& naam) const;

private:
    static QPointer<MenuBar_Hoofdscherm> instance_;
};
