#pragma once

#include "colour/dtplibrary.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace wc {

class AppContext;
class TLmShape;

// The colour information window of the DTP colour library window, for colours that may not be edited:
// one line per tag of the tag chooser (its name and the colour's value, 20 pixels apart), a swatch,
// the R, G, B and C, M, Y values and the CIE L*a*b* values of the colour.
class TColorInfoViewForm : public QWidget
{
    Q_OBJECT

public:
    TColorInfoViewForm(AppContext &context, QWidget *parent);

    void ShowColor(const TDtpColor &color, const std::vector<uint8_t> &tags);

    // The tag lines shown: name and value.
    int LineCount() const { return int(m_lines.size()); }
    QString LineName(int i) const;
    QString LineValue(int i) const;

private:
    AppContext &m_context;
    QWidget *m_tagPanel = nullptr;
    QGridLayout *m_tagGrid = nullptr;
    std::vector<std::pair<QLabel *, QLabel *>> m_lines;
    TLmShape *m_shColor = nullptr;
    QLineEdit *m_edR = nullptr;
    QLineEdit *m_edG = nullptr;
    QLineEdit *m_edB = nullptr;
    QLineEdit *m_edC = nullptr;
    QLineEdit *m_edM = nullptr;
    QLineEdit *m_edY = nullptr;
    QLineEdit *m_edL = nullptr;
    QLineEdit *m_edLabA = nullptr;
    QLineEdit *m_edLabB = nullptr;
};

} // namespace wc
