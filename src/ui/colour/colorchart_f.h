#pragma once

#include "shell/stringtable.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPrinter;
class QPushButton;

namespace wc {

class AppContext;
class TLmShape;
class TPalette;

// The colour chart: the palette shown by the palette window as 16 rows of 16 chips (colours 0 to 250),
// each row headed by the numbers it holds. Pointing at a chip shows its number, kind and code; a click
// chooses it in the palette window. "Print" prints the chart on one page.
class TColorChartForm : public QWidget
{
    Q_OBJECT

public:
    // Entries of the language section "ColorChart".
    enum Text { TextCaption = 0, TextPrint = 1, TextChipHint = 2, TextPrintFailed = 3 };

    TColorChartForm(AppContext &context, QWidget *parent = nullptr);

    // The palette shown (not owned); the chips follow it.
    void SetPalette(const TPalette *palette);
    // The chips show the palette's colours again.
    void Refresh();
    void ShowWindow();

    // The chip of cell c (1 to 16) of row r, or nullptr for an empty cell.
    TLmShape *Chip(int row, int cell) const;
    QString InfoText() const;
    // The chart on a printer the caller set up (a PDF file, for one).
    bool PrintTo(QPrinter &printer);

Q_SIGNALS:
    // A chip was clicked: the palette entry it shows.
    void OnChoose(int entry);
    void OnClose();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Print();

    AppContext &m_context;
    TStringTable m_texts;
    const TPalette *m_palette = nullptr;
    std::vector<TLmShape *> m_chips; // row by row, 16 a row, nullptr for empty cells
    QLabel *m_lbInfo = nullptr;
    QPushButton *m_btPrint = nullptr;
};

} // namespace wc
