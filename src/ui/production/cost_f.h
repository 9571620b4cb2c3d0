#pragma once

#include "production/cost.h"
#include "shell/stringtable.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace wc {

class AppContext;
class TMain;

// The cost window: the cost inputs of the design (exchange rate, work days, seven monthly cost items,
// knitting and finishing losses per material, capacity, machines, margins, finishing fee), loaded from
// and saved to cost files (*.cst) of the data folder's "cost" folder, and the cost sheet they give
// for the open design, worked out afresh after every accepted entry.
class TCost_F : public QDialog
{
    Q_OBJECT
public:
    // Entries of the language section "Cost".
    enum Text {
        TextCaption = 0,
        // 1..18: the captions of the labels and buttons, in the order of CaptionControls.
        TextReadFailed = 19,
        TextWriteFailed = 20,
        TextAboveZero = 21,
        TextNumber = 22,
        TextSheet = 23,
        TextItemNameCut = 24,
    };

    TCost_F(AppContext &context, TMain &main);
    ~TCost_F() override;

    // The "&Total Cost" command.
    void ShowWindow();
    // Writes the design's cost record into the boxes.
    void ShowValues();
    // Works out the sheet for the open design (meta data collected, composition brought up to date)
    // and shows it.
    void ShowSheet();

    // Cost files: a file that cannot be read changes nothing and says so; a failed save says so and
    // leaves any older file as it was.
    bool LoadCostFile(const QString &path);
    bool SaveCostFile(const QString &path);
    void sbLoadClick();
    void sbSaveClick();

    // The cost files' dialogs; tests answer in their place. Empty when cancelled.
    std::function<QString()> askLoadPath;
    std::function<QString()> askSavePath;
    // Today's date on the sheet; tests fix it.
    std::function<QDate()> today;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A box that holds one real of the record.
    struct RealBox
    {
        const char *name;
        double CostData::*field;
        bool aboveZero; // a divisor of the sheet: 0 is refused
    };

    void ShowSheet(bool collectMeta);
    void BuildLayout();
    QWidget *BuildInputs();
    QWidget *BuildSheet();
    void SetTexts();
    void ConnectMain();
    void RealBoxEnter(const RealBox &box, QLineEdit *edit);
    void ItemNameEnter(int item);
    void ItemAmountEnter(int item);
    QString CostFolder() const;
    QString Tr(int n, const char *fallback) const;
    CostData &Cost();

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    TStringTable m_sheetTexts;
    std::array<QLineEdit *, 7> m_itemNames {};
    std::array<QLineEdit *, 7> m_itemAmounts {};
    QPushButton *m_sbLoad = nullptr;
    QPushButton *m_sbSave = nullptr;
    QLabel *m_lbSheetHeading = nullptr;
    QTableWidget *m_sgFabric = nullptr;
    QTableWidget *m_sgYarns = nullptr;
    QTableWidget *m_sgCostLines = nullptr;
};

} // namespace wc
