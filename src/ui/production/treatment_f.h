#pragma once

#include "shell/stringtable.h"

#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QTableView;

namespace wc {

class AppContext;
class CourseMarksModel;
class TMain;

// The "Treatment Setting" tool window: the finishing method of the design (none, shearing, loop raising)
// and, course by course, whether it acts on the current bar. It works on the open design's treatment
// record, whose mark list it keeps as long as the current bar's chain.
class TTreatment_F : public QWidget
{
    Q_OBJECT
public:
    // Entries of the language section "Treatment".
    enum Text {
        TextCaption = 0,
        TextMethod = 1,
        TextNone = 2,
        TextShearing = 3,
        TextRaising = 4,
        TextCourse = 5,
        TextLapping = 6,
        TextMark = 7,
    };

    TTreatment_F(AppContext &context, TMain &main);
    ~TTreatment_F() override;

    // The "Treatment" command: a hidden, minimised or covered window is shown beside the main window
    // and raised; one already visible on top is hidden.
    void ToggleWindow();
    // Shows the method and the current bar's marks again (the mark list first follows the bar's chain).
    void Refresh();
    // Brings the mark list to the length of the current bar's chain.
    void FitMarks();

    void SetMethod(int32_t method);
    // Sets the current bar's mark of a course (counted from 0).
    void SetMark(int32_t course, bool on);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetTexts();
    void ConnectMain();
    void ConnectMainButton(const char *actionName, const char *buttonName);

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    QGroupBox *m_rgTreatmentMethod = nullptr;
    QButtonGroup *m_methods = nullptr;
    QLabel *m_lbBar = nullptr;
    QTableView *m_grid = nullptr;
    CourseMarksModel *m_model = nullptr;
};

} // namespace wc
