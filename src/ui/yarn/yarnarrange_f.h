#pragma once

#include "colour/tclrutil.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace wc {

class AppContext;
class TLmCMY;
class TLmHLS;

// "Yarn Color Change": recolours a yarn image as a whole. The picker starts at the average colour of
// the image's pixels that are not white; every change moves each such pixel by the difference between
// the chosen colour and that average, channel by channel. Clicking the source picture starts again.
class TYarnArrangeForm : public QDialog
{
    Q_OBJECT
public:
    TYarnArrangeForm(QWidget *parent, AppContext &context, const QImage &source);

    // Runs the window modally: the edited image and the chosen colour (0x00BBGGRR) on OK.
    static std::optional<std::pair<QImage, int32_t>> Arrange(QWidget *parent, AppContext &context,
                                                             const QImage &source);

    int32_t Average() const { return m_average; }
    int32_t Chosen() const { return m_chosen; }
    const QImage &Edited() const { return m_edited; }
    // Picks a colour (0x00BBGGRR) as the pickers would and rebuilds the edited image.
    void SetChosen(int32_t color);
    // The click on the source picture: back to the average colour and the source image.
    void Reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The user changed the colour in the HLS or the CMY picker: the other one follows.
    void PickerChanged(const RGBQuad &colour, bool cmy);
    void Recolour();
    void ShowPickers();
    void ShowPictures();

    QImage m_source;
    QImage m_edited;
    int32_t m_average = 0xFFFFFF;
    int32_t m_chosen = 0xFFFFFF;
    QLabel *m_sourceView = nullptr;
    QLabel *m_editedView = nullptr;
    QStackedWidget *m_pickers = nullptr;
    QPushButton *m_switch = nullptr;
    TLmHLS *m_hls = nullptr;
    TLmCMY *m_cmy = nullptr;
};

} // namespace wc
