#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TekstTabelModel;
namespace Ui {
class WindowWordsFilter;
}

// The words the importers cut out of descriptions (FILTERDESC), one per row: add a typed word (its
// bars taken out), delete the selected row; OK stores the list in the settings, Cancel and the close
// box store nothing.
class WindowWordsFilter : public QDialog {
    Q_OBJECT
public:
    static WindowWordsFilter* ImplicitInstance();
    ~WindowWordsFilter() override;

    QTableView* LBfilter() const;
    QLabel* Label1() const;
    QPushButton* PBadd() const;
    QLineEdit* TFtoevoegen() const;
    QPushButton* PBdelete() const;
    QPushButton* PBcancel() const;
    QPushButton* PBOK() const;
    TekstTabelModel* model() const { return model_; }
    // The words as listed.
    QStringList woorden() const;

public slots:
    void PBadd_Action();
    void PBdelete_Action();
    void PBcancel_Action();
    void PBOK_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowWordsFilter();
    void Event_Open();
    void zetWoorden(const QStringList& woorden);

    std::unique_ptr<Ui::WindowWordsFilter> ui;
    TekstTabelModel* model_ = nullptr;
    bool geopend_ = false;
};
