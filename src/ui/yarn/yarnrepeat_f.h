#pragma once

#include "shell/stringtable.h"
#include "yarn/yarnfancy.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QScrollBar;
class QSpinBox;
class QToolButton;

namespace wc {

class AppContext;
class TLmLayerImage;
class TRuler;

// "Yarn Repeat": edits one marked stretch of a fancy yarn with its seam in the middle, so that an effect
// can be drawn across the joint of two repeats. The yarn's own picture of the stretch lies beneath the
// working layer. Created for one edit; OK hands the stretch back to the yarn design window, which tiles
// it over the whole fancy layer again.
class TYarnRepeatForm : public QDialog
{
    Q_OBJECT
public:
    // Entries of the language section "YarnRepeat".
    enum Text {
        TextCaption = 0,
        TextPen = 1,
        TextWindow = 2,
        TextMove = 3,
        TextCopy = 4,
        TextUndo = 5,
        TextChangeColor = 6,
        TextOff = 7,
        TextLeftRight = 8,
        TextTopBottom = 9,
        TextHalfTurn = 10,
        TextNormal = 11,
        TextProportion = 12,
        TextErase = 13,
        TextPenWidth = 14,
        TextZoom = 15,
        TextColors = 16,
        TextPenColor = 17,
    };
    enum class Mode { Paint = 0, Window = 1, Move = 2, Copy = 3, ChangeColor = 4 };

    TYarnRepeatForm(QWidget *parent, AppContext &context);
    ~TYarnRepeatForm() override;

    // Takes the stretch (fancy layer and mask, w x 100, and the yarn's picture of it), the yarn's colours
    // in ply order, whether the yarn is dyed, and the pixels of the yarn picture per dot (for the ruler).
    // False when memory runs out (nothing is shown then).
    bool Open(const FancyLayer &stretch, const QImage &picture, const std::vector<RGBQuad> &colors, bool dyed,
              double scale);
    // The edited stretch in the columns it was handed over in (the seam back at its edges).
    FancyLayer Result() const;

    // What the window holds, for the tests: the working layer and the picture as shown (seam in the
    // middle), the pen, the tool and the selection.
    const FancyLayer &Working() const { return m_work; }
    const QImage &Picture() const { return m_picture; }
    const FancyPen &Pen() const { return m_pen; }
    Mode CurrentMode() const { return m_mode; }
    const QRect &Selection() const { return m_selection; }
    TLmLayerImage *Canvas() const { return m_canvas; }

    // The mouse on the working layer, in its pixels (the canvas's signals arrive here).
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint p);
    void MouseMove(Qt::MouseButtons buttons, QPoint p);
    void MouseUp();

private:
    void BuildControls();
    QWidget *BuildToolPanel();
    void BuildColorGrid();
    QString Tr(int n, const char *fallback) const;
    void SetMode(Mode mode);
    void EnableControls();
    void ShowWork();
    void ShowPen();
    void ShowUndoHint();
    void SyncScroll();
    bool StartEdit();
    void DrawRubberBand(const QRect &rect);
    void DrawCarriedBlock();
    void ColorClick(const RGBQuad &color);
    void ChoosePen(bool darker);
    void PickPen(QPoint p);
    void ChangeColorClick(Qt::MouseButton button, QPoint p);
    void LiftBlock(Mode mode);
    void PlaceBlock(QPoint p);
    void MirrorBlock(bool leftRight, bool topBottom);
    void sbNorClick();
    void sbUndoClick();
    void sbOffClick();
    void seZoomChange(int step);
    FancyPen PaintPen() const;

    AppContext &m_context;
    TStringTable m_texts;
    int m_shift = 0; // the stretch column shown at view column 0
    double m_scale = 1; // pixels of the yarn picture per dot

    FancyLayer m_work;
    QImage m_picture;
    std::vector<RGBQuad> m_colors;
    bool m_dyed = false;
    FancyPen m_pen;
    RGBQuad m_plain = RGBQuad::FromRGB(255, 255, 255);
    RGBQuad m_darker = RGBQuad::FromRGB(255, 255, 255);
    TSimpleUndo m_undo;

    Mode m_mode = Mode::Paint;
    bool m_painting = false;
    QPoint m_last;
    std::optional<QPoint> m_corner;
    QRect m_selection;
    FancyBlock m_block;
    FancyBlock m_unscaled;
    QPoint m_mouse;
    std::optional<RGBQuad> m_source; // the change-colour tool's first pick

    TLmLayerImage *m_canvas = nullptr;
    TRuler *m_ruler = nullptr;
    QScrollBar *m_hScroll = nullptr;
    QSpinBox *m_seZoom = nullptr;
    QSpinBox *m_spPenWidth = nullptr;
    QToolButton *m_sbPen = nullptr;
    QToolButton *m_sbWindow = nullptr;
    QToolButton *m_sbOff = nullptr;
    QToolButton *m_sbMove = nullptr;
    QToolButton *m_sbCopy = nullptr;
    QToolButton *m_sbChangeColor = nullptr;
    QToolButton *m_sbLR = nullptr;
    QToolButton *m_sbTB = nullptr;
    QToolButton *m_sb180 = nullptr;
    QToolButton *m_sbNor = nullptr;
    QCheckBox *m_cbProportion = nullptr;
    QToolButton *m_sbUndo = nullptr;
    QToolButton *m_sbErase = nullptr;
    QToolButton *m_sbPenPlain = nullptr;
    QToolButton *m_sbPenDarker = nullptr;
    QToolButton *m_sbPenColor = nullptr;
    QWidget *m_colorGrid = nullptr;
    QGridLayout *m_colorLayout = nullptr;
};

} // namespace wc
