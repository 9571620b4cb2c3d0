#pragma once

#include "document/metadata.h"
#include "shell/stringtable.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wc {

class AppContext;
class TMain;

// The meta-data window: the production data of the design (fabric code, machine, date, department,
// speed, hours, efficiency, widths made at once, test piece, cut length, remarks, logo) with the daily
// quota they give, beside the machine basics and the finished fabric of the simulation settings
// (read-only). The boxes hold the values until Collect puts them into the design's MetaData and
// MainData, which every save does first; New and open show the design's values again.
class TMetaDataForm : public QDialog
{
    Q_OBJECT
public:
    // Entries of the language section "MetaData".
    enum Text {
        TextCaption = 0,
        TextMachineName = 1,
        TextDate = 2,
        TextSpeed = 3,
        TextMachineWidth = 4,
        TextMachineGauge = 5,
        TextMachineCpc = 6,
        TextTestSize = 7,
        TextTestWeight = 8,
        TextCutLength = 9,
        TextHours = 10,
        TextEfficiency = 11,
        TextWidthCount = 12,
        TextFabricWidth = 13,
        TextFabricGauge = 14,
        TextFabricCpc = 15,
        TextDesignName = 16,
        TextFabricCode = 17,
        TextRemarks = 18,
        TextDepartment = 19,
        TextLogo = 20,
        TextLogoButton = 21,
        TextQuota = 22,
        TextLogoFailed = 23,
        TextWholeNumber = 24,
        TextRealNumber = 25,
    };

    TMetaDataForm(AppContext &context, TMain &main);
    ~TMetaDataForm() override;

    // The "&Property" command.
    void ShowWindow();
    // The read-only boxes from the machine basics and the simulation settings.
    void ShowBasics();
    // ShowBasics, then every edit box, the remarks and the logo from the design.
    void ShowValues();
    // Puts the boxes into the design's MetaData (with the quota) and the fabric code and the first
    // remark line into MainData. A box that does not hold a number gets its last accepted value back
    // first, so Collect always completes.
    void Collect();
    // The logo button: a picture of any readable format becomes the logo (at most 200 pixels high).
    void ChooseLogo();

    // Asks for the logo's picture file; tests answer in place of the dialog. Empty when cancelled.
    std::function<QString()> askLogoPath;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A box that holds a number, with the text it last held while valid.
    struct NumberBox
    {
        QLineEdit *edit = nullptr;
        bool real = false;
        QString lastGood;
    };
    enum Number { Rpm, Hours, Efficiency, CountOfW, TestWidth, TestHeight, TestWeight, CutYard, NumberCount };

    QLineEdit *AddEdit(const char *name, bool readOnly);
    QLineEdit *AddNumberBox(Number n, const char *name, bool real, const QString &layoutText);
    void SetNumber(Number n, const QString &text);
    void BuildLayout();
    void SetTexts();
    void ConnectMain();
    // Checks a number box where it was typed: a text that is not a number is refused with a message.
    void NumberBoxDone(NumberBox &box);
    // The box's value; a box that does not hold one gets its last accepted text back.
    bool TakeNumber(NumberBox &box, double *value);
    bool TakeWhole(NumberBox &box, int32_t *value);
    // The record with the boxes' values, without touching the design.
    MetaData FromBoxes();
    void ShowQuota(const MetaData &meta);
    void ShowLogo();
    QString Tr(int n, const char *fallback) const;
    QString AskLogoPath();

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    std::array<NumberBox, NumberCount> m_numbers {};
    QLineEdit *m_edName = nullptr;
    QLineEdit *m_edCode = nullptr;
    QLineEdit *m_edMachineName = nullptr;
    QLineEdit *m_edTime = nullptr;
    QLineEdit *m_edResponsible = nullptr;
    QLineEdit *m_edMWidth = nullptr;
    QLineEdit *m_edMGauge = nullptr;
    QLineEdit *m_edMCPC = nullptr;
    QLineEdit *m_edSWidth = nullptr;
    QLineEdit *m_edSGauge = nullptr;
    QLineEdit *m_edSCPC = nullptr;
    QLineEdit *m_edQuota = nullptr;
    QPlainTextEdit *m_mmDetail = nullptr;
    QLabel *m_imgLogoImage = nullptr;
    QPushButton *m_btnLogoImage = nullptr;
};

} // namespace wc
