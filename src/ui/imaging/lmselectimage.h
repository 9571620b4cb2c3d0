#pragma once

#include "imaging/lmimage.h"

#include <memory>

namespace wc {

// A single-picture view that owns its picture (the full-view strip of the yarn design window, for
// instance): create or load the picture through `Image` and the view follows its size. With a parent
// image it takes the parent's zoom and continues the parent's grid across both controls.
class TLmSelectImage : public TLmImage
{
    Q_OBJECT

public:
    explicit TLmSelectImage(QWidget *parent = nullptr);
    ~TLmSelectImage() override;

    // The view's own picture, made with the view and freed with it.
    TLumoraBitmap *Image() const override { return m_image.get(); }

    // When set, the control area right of and below the picture is filled with `Color`; otherwise the
    // window behind the control shows there.
    bool ColorEnable() const { return m_colorEnable; }
    void SetColorEnable(bool enable);

Q_SIGNALS:
    // Drawing hook on the picture surface (display size), after the grid.
    void OnPaintZoom(QPainter *surface);

protected:
    bool RenderSurface(QImage &surface) override;
    bool FillsOutside() const override { return m_colorEnable; }

private:
    std::unique_ptr<TLumoraBitmap> m_image;
    bool m_colorEnable = false;
};

} // namespace wc
