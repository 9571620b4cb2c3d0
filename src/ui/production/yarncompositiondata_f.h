#pragma once

#include "shell/stringtable.h"

#include <QDialog>

class QTableView;
class QTableWidget;

namespace wc {

class AppContext;
class CompositionModel;
class TMain;

// The composition window: for every yarn and bar the threading uses, the ends (typed as use x beam or
// as a total), the run-in, the yarn length and weight per yard and the share of the fabric weight;
// below, the machine basics beside the finished fabric of the simulation settings with the weight per
// yard and per square metre. It works on the open design's composition rows, which it brings up to
// date (UpdateComposition) every time it shows them and before every save.
class TYarnCompositionData_F : public QDialog
{
    Q_OBJECT
public:
    // Entries of the language section "Composition".
    enum Text {
        TextCaption = 0,
        TextBar = 1, // yarn grid, column 0
        TextGauge = 6, // total grid headings
        TextCoursesPerCm = 7,
        TextMachine = 8, // total grid row labels
        TextFinished = 9,
        TextWidth = 10,
        TextWeightPerYard = 11,
        TextHint = 12,
        TextYarn = 13, // yarn grid, columns 1 and 3 to 5
        TextUse = 14,
        TextBeam = 15,
        TextTotal = 16,
        TextWeightPerSquareMetre = 17,
        TextWholeNumber = 18, // the refusal of a typed count
    };
    // Columns of the yarn grid.
    enum Column { ColBar, ColYarn, ColSpec, ColUse, ColBeam, ColTotal, ColMeters, ColGrams, ColRatio, ColRack };

    TYarnCompositionData_F(AppContext &context, TMain &main);
    ~TYarnCompositionData_F() override;

    // The "&Composition" command.
    void ShowWindow();
    // Brings the composition rows up to date and shows both grids again.
    void Refresh();
    // What other windows ask after a change that affects the composition: a repaint while shown.
    void RefreshWhenVisible();

    // Enter in the yarn grid with the text typed into the selected cell (see the entry rules).
    void YarnStringGridKeyPress(const QString &text);
    // A click in the yarn grid: the selection goes to the total column unless a count column was hit.
    void YarnStringGridClick(int row, int column);

    QTableView *YarnGrid() const { return m_yarnGrid; }
    QTableWidget *TotalGrid() const { return m_totalGrid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetTexts();
    void ConnectMain();
    void FillTotalGrid();
    QString Tr(int n, const char *fallback) const;

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    QTableView *m_yarnGrid = nullptr;
    CompositionModel *m_model = nullptr;
    QTableWidget *m_totalGrid = nullptr;
};

} // namespace wc
