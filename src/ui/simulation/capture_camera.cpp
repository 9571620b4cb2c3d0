// The capture window's live video: the camera, its formats, and the grab of one frame into memory.
#include "simulation/capture.h"

#include "imaging/picturebox.h"
#include "shell/appcontext.h"

#include <QApplication>
#include <QCamera>
#include <QComboBox>
#include <QImageCapture>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

namespace wc {

namespace {

// How long a grab may take before the last frame of the live video is taken instead.
constexpr int kGrabMilliseconds = 3000;
const QColor kStartingGrey(128, 128, 128);

QString FormatText(const QCameraFormat &format)
{
    const QSize size = format.resolution();
    return QStringLiteral("%1 x %2, %3 fps, %4")
        .arg(size.width())
        .arg(size.height())
        .arg(static_cast<double>(format.maxFrameRate()), 0, 'g', 3)
        .arg(QVideoFrameFormat::pixelFormatToString(format.pixelFormat()));
}

} // namespace

QList<QCameraDevice> TCaptureForm::Cameras() const
{
    return QMediaDevices::videoInputs();
}

void TCaptureForm::RefreshCameras()
{
    if (!m_devices) {
        m_devices = new QMediaDevices(this);
        connect(m_devices, &QMediaDevices::videoInputsChanged, this, &TCaptureForm::RefreshCameras);
    }
    // The list of a running camera stays as it is until live video ends.
    if (!m_live)
        FillCameraList(Cameras());
}

void TCaptureForm::FillCameraList(const QList<QCameraDevice> &cameras)
{
    const QByteArray chosen = m_cbCamera->currentData().toByteArray();
    const QSignalBlocker block(m_cbCamera);
    m_cbCamera->clear();
    for (const QCameraDevice &camera : cameras)
        m_cbCamera->addItem(camera.description(), camera.id());
    // The camera chosen before, else the system's default one, else the first.
    int index = m_cbCamera->findData(chosen);
    if (index < 0)
        index = m_cbCamera->findData(QMediaDevices::defaultVideoInput().id());
    m_cbCamera->setCurrentIndex(cameras.isEmpty() ? -1 : std::max(0, index));
    m_cbCamera->setEnabled(!cameras.isEmpty() && !m_grabPending);
    m_lbNoCamera->setVisible(cameras.isEmpty());
}

void TCaptureForm::FillFormatList()
{
    const QSignalBlocker block(m_cbCameraFormat);
    m_cbCameraFormat->clear();
    if (!m_camera)
        return;
    const QCameraFormat current = m_camera->cameraFormat();
    const QList<QCameraFormat> formats = m_camera->cameraDevice().videoFormats();
    int chosen = -1;
    for (qsizetype i = 0; i < formats.size(); ++i) {
        m_cbCameraFormat->addItem(FormatText(formats[i]), static_cast<int>(i));
        if (formats[i] == current)
            chosen = static_cast<int>(i);
    }
    // Until a format is chosen the camera delivers its own default one.
    m_cbCameraFormat->setCurrentIndex(chosen);
}

void TCaptureForm::ConnectCameraLists()
{
    // The formats of the camera take the place of the driver's format dialog.
    connect(m_cbCameraFormat, &QComboBox::activated, this, [this](int index) {
        if (!m_camera)
            return;
        const QList<QCameraFormat> formats = m_camera->cameraDevice().videoFormats();
        const int i = m_cbCameraFormat->itemData(index).toInt();
        if (i >= 0 && i < formats.size())
            m_camera->setCameraFormat(formats[i]);
    });
    // Another camera: live video starts again from it.
    connect(m_cbCamera, &QComboBox::activated, this, [this] {
        if (!m_live || m_grabPending)
            return;
        StopCamera();
        ShowLive(false);
        StartLive();
    });
}

QImage TCaptureForm::LastLiveFrame() const
{
    return m_frameArrived ? m_lastFrame : QImage();
}

bool TCaptureForm::StartLive()
{
    if (m_live)
        return true;
    const QList<QCameraDevice> cameras = Cameras();
    if (cameras.isEmpty()) {
        // Everything but live video works on a loaded picture.
        FillCameraList(cameras);
        m_sbCapture->setChecked(false);
        m_context.Msg().Warn(Text(TextNoCamera, "No camera was found. Load a picture from a file to measure it."));
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FillCameraList(cameras);
    QCameraDevice device = cameras.front();
    for (const QCameraDevice &camera : cameras)
        if (camera.id() == m_cbCamera->currentData().toByteArray())
            device = camera;

    m_measures.Clear();
    m_grid.Clear();
    m_picked.reset();
    ShowInfo();
    // Grey, the size of the box, until the first frame arrives.
    m_frameArrived = false;
    m_lastFrame = QImage(m_scrollBox->viewport()->size() - QSize(4, 4), QImage::Format_RGB32);
    if (!m_lastFrame.isNull())
        m_lastFrame.fill(kStartingGrey);

    m_camera = new QCamera(device, this);
    m_session = new QMediaCaptureSession(this);
    m_sink = new QVideoSink(this);
    m_imageCapture = new QImageCapture(this);
    m_session->setCamera(m_camera);
    m_session->setVideoSink(m_sink);
    m_session->setImageCapture(m_imageCapture);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &TCaptureForm::LiveFrame);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &reason) {
        if (error != QCamera::NoError)
            CameraFailed(reason);
    });
    connect(m_imageCapture, &QImageCapture::imageCaptured, this, [this](int, const QImage &frame) {
        if (m_grabPending)
            GrabFinished(frame.isNull() ? LastLiveFrame() : frame);
    });
    connect(m_imageCapture, &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString &) {
                if (m_grabPending)
                    GrabFinished(LastLiveFrame());
            });
    FillFormatList();
    m_live = true;
    ShowLive(true);
    m_camera->start();
    QApplication::restoreOverrideCursor();
    return m_live;
}

void TCaptureForm::ShowLive(bool live)
{
    m_sbCapture->setChecked(live);
    m_cbCamera->setEnabled(m_cbCamera->count() > 0);
    m_cbCameraFormat->setEnabled(live);
    m_imageView->setAccessibleName(
        live ? m_context.Title() + QLatin1Char(' ') + Text(TextCaptureWindow, "Capture Window") : QString());
    m_imageView->SetPicture(live ? &m_lastFrame : &m_image);
    UpdatePopupItems();
}

void TCaptureForm::LiveFrame(const QVideoFrame &frame)
{
    if (!m_live)
        return;
    const QImage image = frame.toImage();
    if (image.isNull())
        return;
    m_lastFrame = image;
    m_frameArrived = true;
    m_imageView->SetPicture(&m_lastFrame);
}

void TCaptureForm::GrabAndEndLive()
{
    if (!m_live || m_grabPending)
        return;
    m_grabPending = true;
    // The frame is taken into memory; it goes to a file only when the user saves the picture.
    if (m_imageCapture && m_imageCapture->isReadyForCapture() && m_imageCapture->capture() >= 0) {
        m_grabTimer->start(kGrabMilliseconds);
        return;
    }
    GrabFinished(LastLiveFrame());
}

void TCaptureForm::GrabFinished(const QImage &frame)
{
    const QImage grabbed = frame;
    m_grabPending = false;
    m_grabTimer->stop();
    StopCamera();
    ShowLive(false);
    if (grabbed.isNull()) {
        m_context.Msg().Warn(Text(TextNoFrame, "The camera did not deliver a picture."));
        Redraw();
        return;
    }
    SetPicture(grabbed);
}

void TCaptureForm::CameraFailed(const QString &reason)
{
    QString text = Text(TextCameraFailed, "The camera could not be started.");
    if (!reason.isEmpty())
        text += QStringLiteral("\n") + reason;
    m_grabPending = false;
    m_grabTimer->stop();
    StopCamera();
    ShowLive(false);
    Redraw();
    m_context.Msg().Warn(text);
}

void TCaptureForm::StopCamera()
{
    m_live = false;
    if (m_camera)
        m_camera->stop();
    // Released after the signal that may have brought us here has returned.
    for (QObject *object : std::initializer_list<QObject *> {m_session, m_imageCapture, m_camera, m_sink}) {
        if (object) {
            object->disconnect(this);
            object->deleteLater();
        }
    }
    m_session = nullptr;
    m_imageCapture = nullptr;
    m_camera = nullptr;
    m_sink = nullptr;
}

} // namespace wc
