#pragma once

#include "lapping/guidebar.h"
#include "shell/stringtable.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace wc {

class AppContext;
class CourseModel;
class GuideGrid;
class TMain;
class Tex;
class TexLayer;
class ThreadingModel;

// The guide-bar window: threading and per-course data of the bar that is current in the main window,
// run-in proposals by formula (and by the loop model of the simulation), and the per-bar settings of
// the design's GuideBarData (formula type, no tension, brightness by run-in ratio, description).
// Created once at start-up; the "In/Out" menu item and the "Guide Bar Setting" button show and hide it.
class TGuideBar_F : public QWidget
{
    Q_OBJECT
public:
    // Entries of the language section "Guide Bar".
    enum Text {
        TextCaption = 0,
        TextThreadingTab = 1,
        TextInOut = 2, // threading header, column 1
        TextCourseTab = 3,
        TextNeedles = 4, // threading header, column 2
        TextCourse = 5, // course header, column 0
        TextShift = 6,
        TextCompleteNeedle = 7,
        TextOptimization = 8,
        TextManual = 9,
        TextMark = 10, // threading header, column 4
        TextYarnList = 11,
        TextDescription = 12,
        TextExecute = 13,
        TextYarn = 14, // threading header, column 3
        TextDefault = 15,
        TextSetDefaultWithOptimization = 16,
        TextMarkA = 17, // course header, column 4
        TextSetDefaultWithFormula = 18,
        TextMarkB = 19, // course header, column 5
        TextProposedRunIn = 20, // course header, column 2
        TextNoTension = 21,
        TextBrightness = 22,
        TextStart = 23,
        TextEnd = 24,
        TextRatio = 25, // course header, column 3
        TextAdd = 26,
        TextDelete = 27,
        TextRepeat = 28,
        TextRepeatCaption = 29,
        TextRepeatPrompt = 30,
        TextInput = 31,
        TextRange = 32,
    };

    TGuideBar_F(AppContext &context, TMain &main);
    ~TGuideBar_F() override;

    // The MDI child window the form lives in.
    QMdiSubWindow *SubWindow() const { return m_subWindow; }
    // "In/Out" and "Guide Bar Setting": a hidden, minimised or covered window is shown and raised; one
    // already visible on top is hidden.
    void ToggleWindow();
    // Re-reads the current bar and the design's settings into every control.
    void Refresh();

    // The guide-bar settings of the open design.
    GuideBarData &Data();

    // "Set Default With Optimization" measures the run-in of a bar on the relaxed loop model of the
    // simulation: the measurement returns one proposal per course, or nothing when the model cannot be
    // built for the design. Installing it enables the button.
    using OptimizedRunIn = std::function<std::optional<std::vector<int32_t>>(int bar)>;
    void EnableSetDefaultWithOptimization(OptimizedRunIn measure);

    // Asks for a text (the repeat count); tests answer in place of the dialog. Nothing when cancelled.
    std::function<std::optional<QString>(const QString &caption, const QString &prompt)> askText;

    // Commands of the threading grid's popup menu, acting on grid row `row` (Add) or on the selection.
    void AddClick(int row);
    void DeleteClick();
    void RepeatClick();

Q_SIGNALS:
    // The threading or the course data of a bar changed here (the composition follows it).
    void guideBarChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual void ShowThreadingMenu(const QPoint &globalPos);

private:
    QWidget *BuildHeader();
    QWidget *BuildThreadingTab();
    QWidget *BuildCourseTab();
    QWidget *BuildThreadingSide(QWidget *parent);
    QWidget *BuildCourseSide(QWidget *parent);
    QWidget *BuildFormula(QWidget *parent);
    void SetTexts();
    void ConnectMain();

    TexLayer &Doc();
    Tex *Bar();
    int BarIndex() const;
    QString Tr(int n, const char *fallback) const;

    void RefreshLayerLabel();
    void RefreshThreading();
    void RefreshCompleteNeedles();
    void RefreshCourses();
    void RefreshSettings();
    // After an edit of the threading or the course data.
    void ThreadingChanged();
    void CoursesChanged();
    void ShowOutOfBound();

    // Threading tab.
    void ThreadingEnter();
    void sgThreadingClick(int row, int column);
    void sgThreadingDblClick(int row, int column);
    void edShiftKeyPress();
    void edCompleteNeedleKeyPress();
    void rbCompleteNeedleClick(bool automatic);
    void edInOutDescriptionChange();

    // Course tab.
    void CourseEnter();
    void sgCourseClick(int row, int column);
    void sgCourseDblClick(int row, int column);
    void sgCourseHeaderClick(int column);
    void sgCourseMouseMove(int column);
    void sbSetDefaultWithFormulaClick();
    void sbSetDefaultWithOptimizationClick();
    void sbDefaultClick();
    void rgFormulaClick(int type);
    void cbNoTensionClick();
    void cbShowRuninClick();
    void btnRunClick();

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    QMdiSubWindow *m_subWindow = nullptr;
    OptimizedRunIn m_optimize;
    int m_shownBar = -1;
    int m_menuRow = -1;

    QLabel *m_lblLayer = nullptr;
    QPushButton *m_btnRun = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_tsThreading = nullptr;
    QWidget *m_tsCourse = nullptr;

    GuideGrid *m_sgThreading = nullptr;
    ThreadingModel *m_threadingModel = nullptr;
    QLineEdit *m_edThreadingInput = nullptr;
    QLineEdit *m_edThreadingCell = nullptr;
    QLineEdit *m_edShift = nullptr;
    QRadioButton *m_rbCompleteNeedle1 = nullptr;
    QRadioButton *m_rbCompleteNeedle2 = nullptr;
    QLineEdit *m_edCompleteNeedle = nullptr;
    QLabel *m_lbCompleteNeedleCnt = nullptr;
    QPushButton *m_sbYarnList = nullptr;
    QLineEdit *m_edInOutDescription = nullptr;
    QMenu *m_threadingMenu = nullptr;
    QAction *m_miAdd = nullptr;
    QAction *m_miDelete = nullptr;
    QAction *m_miRepeat = nullptr;

    GuideGrid *m_sgCourse = nullptr;
    CourseModel *m_courseModel = nullptr;
    QLineEdit *m_edCourseStart = nullptr;
    QLineEdit *m_edCourseEnd = nullptr;
    QLineEdit *m_edCourseInput = nullptr;
    QComboBox *m_cbbData = nullptr;
    QLineEdit *m_edCourseCell = nullptr;
    QPushButton *m_sbDefault = nullptr;
    QPushButton *m_sbSetDefaultWithOptimization = nullptr;
    QPushButton *m_sbSetDefaultWithFormula = nullptr;
    QGroupBox *m_rgFormula = nullptr;
    QButtonGroup *m_formulaButtons = nullptr;
    QCheckBox *m_cbNoTension = nullptr;
    QCheckBox *m_cbShowRunin = nullptr;
};

} // namespace wc
