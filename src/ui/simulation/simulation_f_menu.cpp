// The simulation window's popup commands: the zoom, copying and saving the picture, the background and
// the 3D mapping program.
#include "simulation/simulation_f.h"

#include "lapping/viewer.h"
#include "shell/appcontext.h"
#include "shell/childwindows.h"
#include "shell/environmentsettings.h"
#include "shell/filenames.h"
#include "shell/inifile.h"
#include "shell/main_f.h"
#include "shell/picturecommands.h"
#include "shell/uitext.h"
#include "simulation/pictureview.h"
#include "simulation/simulationview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QShortcut>

namespace wc {

namespace {

// Entries of the "Message" section.
constexpr int kPictureNotMade = 68;
// Warning shown when the picture is wider or taller than the whole-fabric viewer's fixed size; the
// viewer then shows only part of it.
constexpr int kLargerThanViewer = 77;
// Error shown both when no usable mapping program is set up and when it cannot be started.
constexpr int kNoMappingProgram = 78;

// The whole-fabric viewer is as large as the screen less this margin.
constexpr int kViewerScreenMargin = 20;

// One zoom choice of the popup: the whole part and the tenths of the zoom, the menu caption, and
// the object name that UpdatePopupItems matches to tick the current zoom.
struct ZoomItem
{
    int32_t zoom;
    int32_t tenths;
    const char *caption;
    const char *name;
};

// The popup lists the zooms in this order; each name must be unique, as the ticked item is found
// by name.
constexpr ZoomItem kZoomItems[] = {
    {1, 0, "X 1", "pmZoom1"}, {1, 2, "X 1.2", "pmZoom1_2"}, {1, 5, "X 1.5", "pmZoom1_5"}, {2, 0, "X 2", "pmZoom2"},
    {4, 0, "X 4", "pmZoom4"}, {8, 0, "X 8", "pmZoom8"},     {16, 0, "X 16", "pmZoom16"},
};

// The zoom item that shows a zoom: zoom 1 with tenths other than 0 and 2 counts as "X 1.5".
const ZoomItem *ItemOfZoom(int32_t zoom, int32_t tenths)
{
    // Zoom 1 with tenths 3 becomes tenths 5, so "X 1.5" is ticked; zoom 3, which has no item,
    // gives nullptr and no zoom is ticked.
    if (zoom == 1)
        tenths = tenths == 0 || tenths == 2 ? tenths : 5;
    for (const ZoomItem &item : kZoomItems)
        if (item.zoom == zoom && item.tenths == tenths)
            return &item;
    return nullptr;
}

} // namespace

// Builds the popup once; the ticks, the enabled items and the mapping submenu are refreshed by
// UpdatePopupItems each time it opens.
void TSimulationForm::BuildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("SimulationPopup"));
    m_zoomGroup = new QActionGroup(this);
    // ExclusiveOptional lets every zoom item be unticked when the current zoom matches none of
    // them.
    m_zoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const ZoomItem &z : kZoomItems) {
        QAction *action = m_popup->addAction(QString::fromLatin1(z.caption));
        action->setObjectName(QString::fromLatin1(z.name));
        action->setCheckable(true);
        m_zoomGroup->addAction(action);
        // The lambda keeps its own copy of the item, so the zoom and tenths stay valid after the
        // loop.
        connect(action, &QAction::triggered, this, [this, z] { SetZoomCommand(z.zoom, z.tenths); });
    }
    m_popup->addSeparator();
    m_pmWholeViewer = m_popup->addAction(QStringLiteral("Whole &Viewer"));
    m_pmWholeViewer->setObjectName(QStringLiteral("pmWholeViewer"));
    connect(m_pmWholeViewer, &QAction::triggered, this, &TSimulationForm::WholeViewerCommand);
    m_pmCopy = m_popup->addAction(QStringLiteral("&Copy"));
    m_pmCopy->setObjectName(QStringLiteral("pmCopy"));
    m_pmCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    connect(m_pmCopy, &QAction::triggered, this, &TSimulationForm::CopyCommand);
    m_pmSave = m_popup->addAction(QStringLiteral("&Save"));
    m_pmSave->setObjectName(QStringLiteral("pmSave"));
    connect(m_pmSave, &QAction::triggered, this, &TSimulationForm::SaveCommand);
    // The submenu stays empty here; UpdatePopupItems fills it before each showing.
    m_pmMapping = m_popup->addMenu(QStringLiteral("3D Mapping"));
    m_pmMapping->setObjectName(QStringLiteral("pmMapping"));
    connect(m_popup, &QMenu::aboutToShow, this, &TSimulationForm::UpdatePopupItems);

    // Ctrl+C anywhere in the window, its boxes and scroll bars.
    auto *copy = new QShortcut(QKeySequence(QStringLiteral("Ctrl+C")), this);
    // The shortcut works while the focus is in this window or any of its child widgets.
    copy->setContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QShortcut::activated, this, [this] {
        // A box with selected text copies its text, as boxes do.
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()); edit && edit->hasSelectedText())
            edit->copy();
        else
            CopyCommand();
    });
}

void TSimulationForm::ShowPopup(const QPoint &globalPos)
{
    m_popup->exec(globalPos);
}

// Runs on aboutToShow and after each RunSimulation, so the items follow the current zoom, picture
// and Environment.ini.
void TSimulationForm::UpdatePopupItems()
{
    const ZoomItem *current = ItemOfZoom(Settings().zoom, Settings().tenths);
    // A null current item unticks every zoom.
    for (QAction *action : m_zoomGroup->actions())
        action->setChecked(current && action->objectName() == QLatin1String(current->name));
    const bool hasPicture = !Picture().isNull();
    m_pmWholeViewer->setEnabled(hasPicture);
    m_pmCopy->setEnabled(hasPicture);
    m_pmSave->setEnabled(hasPicture);

    // The 3D mapping program set up in Environment.ini, if any.
    m_pmMapping->clear();
    const QString program = MappingProgram();
    if (!program.isEmpty()) {
        QAction *item = m_pmMapping->addAction(QFileInfo(program).fileName());
        item->setObjectName(QStringLiteral("pmMappingProgram"));
        item->setToolTip(program);
        item->setStatusTip(program);
        connect(item, &QAction::triggered, this, &TSimulationForm::MappingCommand);
    }
    // The submenu is disabled unless there is both a picture and a program.
    m_pmMapping->menuAction()->setEnabled(hasPicture && !program.isEmpty());
}

void TSimulationForm::SetZoomCommand(int32_t zoom, int32_t tenths)
{
    // Writes the zoom into the zoom box as whole part, dot and tenths, for example 1 and 5 give
    // "1.5"; RunSimulation then reads it back through ApplySettings.
    m_edSZoom->setText(QStringLiteral("%1.%2").arg(zoom).arg(tenths));
    RunSimulation();
}

void TSimulationForm::WholeViewerCommand()
{
    // Nothing happens when there is no picture or no viewer window.
    TViewer_F *viewer = m_context.Windows().viewer;
    if (Picture().isNull() || !viewer)
        return;
    // The viewer's picture has a fixed size: a larger fabric picture is cut, and the user is told.
    if (Picture().width() > kWholeViewerSize.width() || Picture().height() > kWholeViewerSize.height())
        m_context.ShowMessage(MessageKind::Warning, kLargerThanViewer);
    // A null tiled picture is reported as a picture that could not be made.
    const QImage tiled = TiledPicture(Picture(), kWholeViewerSize);
    if (tiled.isNull()) {
        m_context.ShowMessage(MessageKind::Error, kPictureNotMade);
        return;
    }
    // The viewer gets the available screen area less 20 pixels each way, for example 1920 by 1040
    // gives 1900 by 1020.
    viewer->ShowPicture(tiled, AvailableScreenArea(this).size() - QSize(kViewerScreenMargin, kViewerScreenMargin));
}

void TSimulationForm::CopyCommand()
{
    CopyPictureToClipboard(Picture());
}

void TSimulationForm::SaveCommand()
{
    // The save-path question is passed in as a callback.
    SavePictureCommand(m_context, Picture(), [this](bool *jpeg) { return AskSavePath(jpeg); });
}

bool TSimulationForm::SavePicture(const QString &path, bool jpeg) const
{
    return SavePictureFile(Picture(), path, jpeg);
}

QString TSimulationForm::AskSavePath(bool *jpeg)
{
    // The dialog title is the Save item's text without its accelerator mark: "&Save" gives "Save".
    return AskPictureSavePath(this, m_pmSave->text().remove(QLatin1Char('&')),
                              PictureFilterText(m_texts, TextSaveFilter), m_context.DataFolder(), jpeg);
}

// The current colour argument is ignored; the swatch picker starts from its own state.
std::optional<QColor> TSimulationForm::AskColour(const QColor &, QPoint globalPos)
{
    return AskSwatchColour(m_context, globalPos);
}

void TSimulationForm::BackgroundClick(QPoint globalPos)
{
    // The background is stored as one integer with red in the low byte, green in the next and blue
    // in the third: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
    const int32_t value = Settings().background;
    const std::optional<QColor> colour
        = AskColour(QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF), globalPos);
    // A cancelled choice or an invalid colour leaves the setting, the swatch and the picture as
    // they are.
    if (!colour || !colour->isValid())
        return;
    // Packs the colour back in the same byte order it was unpacked from.
    EditSettings().background = colour->red() | (colour->green() << 8) | (colour->blue() << 16);
    m_spBGColor->SetColour(*colour);
    RunSimulation();
}

QString TSimulationForm::MappingProgram() const
{
    // Reads MappingProgram from the Environment section; surrounding spaces are trimmed so a
    // padded path still names the file.
    return IniFile(m_context.EnvironmentIni())
        .ReadString(QStringLiteral("Environment"), QStringLiteral("MappingProgram"))
        .trimmed();
}

void TSimulationForm::MappingCommand()
{
    const QString program = MappingProgram();
    const QFileInfo info(program);
    // The path must name an existing executable file before the picture is copied.
    if (program.isEmpty() || !info.isFile() || !info.isExecutable()) {
        m_context.ShowMessage(MessageKind::Error, kNoMappingProgram);
        return;
    }
    // Without a picture the command quietly does nothing.
    if (Picture().isNull())
        return;
    // The program takes the picture from the clipboard; it is started directly, without a shell.
    CopyCommand();
    // The program gets no arguments and runs in its own folder; a failed start shows the same
    // error as a missing program.
    if (!QProcess::startDetached(info.absoluteFilePath(), QStringList(), info.absolutePath()))
        m_context.ShowMessage(MessageKind::Error, kNoMappingProgram);
}

} // namespace wc
