#pragma once

#include "colour/tclrutil.h"

#include <QDialog>

#include <optional>

namespace wc {

class AppContext;
class TLmCMY;
class TLmHLS;
class TLmShape;

// A small modal colour chooser made of the HLS wheel and the CMY gauges, which follow each other; the
// chip shows the colour. OK gives the colour.
class TColourChooser : public QDialog
{
    Q_OBJECT

public:
    TColourChooser(AppContext &context, const QString &caption, const RGBQuad &start, QWidget *parent = nullptr);

    RGBQuad Color() const { return m_colour; }
    TLmHLS *Hls() const { return m_hls; }
    TLmCMY *Cmy() const { return m_cmy; }

    // Shows the chooser; the colour when it closed with OK.
    static std::optional<RGBQuad> Ask(AppContext &context, const QString &caption, const RGBQuad &start,
                                      QWidget *parent);

private:
    void Take(const RGBQuad &colour);

    RGBQuad m_colour;
    TLmHLS *m_hls = nullptr;
    TLmCMY *m_cmy = nullptr;
    TLmShape *m_chip = nullptr;
};

} // namespace wc
