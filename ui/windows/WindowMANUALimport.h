#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <memory>

class Dataset;
class ManueelRasterModel;
class QAction;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QTableView;
namespace Ui {
class WindowMANUALimport;
}

// The manual import: the file fInleesbestand as a grid, one row per line and a skip box in front;
// a right click gives a column its role, "Inlezen" hands the kept rows, the column layout and the
// options to the import engine and closes the window. "Annuleren" and the close box import nothing.
class WindowMANUALimport : public QDialog {
    Q_OBJECT
public:
    // The open window, or a new one, which loads fInleesbestand before it is shown.
    static WindowMANUALimport* ImplicitInstance();
    // The manual road of the open command: maps `bestand` in the window, shown modally without a
    // parent; true when the import it ran succeeded (bImportGelukt).
    static bool Importeer(const QString& bestand);
    ~WindowMANUALimport() override;

    QTableView* LBdataIN() const;
    QPushButton* PBannuleer() const;
    QPushButton* PBconverteer() const;
    QLabel* LBuitleg() const;
    QLabel* LBuitlegRegels() const;
    ManueelRasterModel* model() const { return model_; }

    // The file as a table: column 1 the skip boxes "X", then DATA001 and up.
    std::unique_ptr<Dataset> DSdata;
    int iColPRESS = 0;  // list column of the last press: 0 the skip boxes, c data column c
    QString sStuurDataManueel;
    int iRowPRESS = 0;  // list row of the last cell press

    // Shows DSdata in the grid; no column has a role yet.
    void SHOWdataLB();
    void UpdateStuurData(int kolom, const QString& code);

    bool LBdataIN_HeaderPressed(int column);
    bool LBdataIN_CellPressed(int row, int column, int x, int y);
    // Before the default painting of a cell: the current data column is green.
    bool LBdataIN_PaintCellBackground(QPainter* g, const QRect& cel, int row, int column);
    // Fills `base` with the menu of the current column.
    bool LBdataIN_ConstructContextualMenu(QMenu* base, int x, int y);
    // Acts on the chosen item (nullptr: the menu was dismissed).
    bool LBdataIN_ContextualMenuItemSelected(QAction* item);

public slots:
    void PBannuleer_Action();
    void PBconverteer_Pressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowMANUALimport();
    void Event_Opening();
    void contextMenu(const QPoint& punt);

    std::unique_ptr<Ui::WindowMANUALimport> ui;
    ManueelRasterModel* model_ = nullptr;
    QSize ontwerp_;
    QRect ontwerpRaster_;
    std::vector<std::pair<QWidget*, QPoint>> onderaan_;  // controls held at their distance from the bottom
};
