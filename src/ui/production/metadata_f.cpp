/*
 * The property window of the design: editable boxes for the production record (machine name, date,
 * department, speed, hours, efficiency, widths, test piece, cut length, remarks, logo), read-only
 * boxes for the machine and finished-fabric basics, and the quota those values give. Each number
 * box keeps its last accepted text and falls back to it when an entry does not parse. FromBoxes
 * builds a record from the boxes on top of the design's current one, and Collect stores it in the
 * design. Collect runs once at construction and again through TMain's beforeSave hook before each
 * save. A replaced document reloads every box through ShowValues, while machine changes and
 * refreshes only reshow the basics.
 */
#include "production/metadata_f.h"

#include "shell/appcontext.h"
#include "shell/displaytext.h"
#include "shell/filenames.h"
#include "shell/main_f.h"
#include "shell/numberedit.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QAction>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace wc {

namespace {

// Minimum width of every box; the logo box has a fixed size, and larger pictures are scaled down
// to fit it.
constexpr int kBoxWidth = 120;
constexpr int kLogoBoxWidth = 240;
constexpr int kLogoBoxHeight = 100;

// The texts of the memo as the record keeps them: lines separated by carriage return and line feed.
QString MemoToRecord(const QString &memo)
{
    QString text = memo;
    // Normalising to bare line feeds first keeps existing pairs from doubling: "a\r\nb\nc" becomes
    // "a\nb\nc" and then "a\r\nb\r\nc", not "a\r\r\nb\r\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

} // namespace

TMetaDataForm::TMetaDataForm(AppContext &context, TMain &main)
    : QDialog(&main, Qt::Dialog), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("MetaDataForm"));
    setWindowTitle(QStringLiteral("Property"));
    m_texts = context.LoadTexts(QStringLiteral("MetaData"));
    // The layout must exist before SetTexts, which finds the labels by their object names.
    BuildLayout();
    SetTexts();
    context.ApplyUiFont(this);
    ConnectMain();
    // The record starts from the boxes' first texts (speed 1770 and so on).
    Collect();
    // Shows the quota of the record Collect has just stored in the design.
    ShowQuota(m_main.Design().metaData);
}

TMetaDataForm::~TMetaDataForm() = default;

QLineEdit *TMetaDataForm::AddEdit(const char *name, bool readOnly)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // Read-only boxes are disabled rather than set read-only, so they also take no focus.
    edit->setEnabled(!readOnly);
    edit->setMinimumWidth(kBoxWidth);
    return edit;
}

QLineEdit *TMetaDataForm::AddNumberBox(Number n, const char *name, bool real, const QString &layoutText)
{
    // Each number box lives in m_numbers at the index of its Number value; the lambda below looks
    // it up again by that index.
    NumberBox &box = m_numbers[static_cast<size_t>(n)];
    box.edit = AddEdit(name, false);
    box.real = real;
    box.edit->setAlignment(Qt::AlignRight);
    AcceptNumbers(box.edit, real ? NumberKind::Real : NumberKind::Whole);
    // The layout text also becomes the last good text, so an entry refused before any good one
    // restores this default.
    SetNumber(n, layoutText);
    // editingFinished comes on Enter and on losing focus, so a box is checked either way.
    connect(box.edit, &QLineEdit::editingFinished, this,
            [this, n] { NumberBoxDone(m_numbers[static_cast<size_t>(n)]); });
    return box.edit;
}

void TMetaDataForm::SetNumber(Number n, const QString &text)
{
    NumberBox &box = m_numbers[static_cast<size_t>(n)];
    box.edit->setText(text);
    // Setting lastGood together with the text means a later refused entry restores exactly this
    // value.
    box.lastGood = text;
}

void TMetaDataForm::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // Labels sit in columns 0 and 2 and their fields in 1 and 3; only the field columns widen with
    // the window.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    auto row = [&](int r, int column, const char *labelName, const char *caption, QWidget *field) {
        auto *label = new QLabel(QString::fromLatin1(caption), this);
        label->setObjectName(QString::fromLatin1(labelName));
        // The buddy lets the label's shortcut move focus to its field.
        label->setBuddy(field);
        grid->addWidget(label, r, column);
        grid->addWidget(field, r, column + 1);
    };

    m_edName = AddEdit("edName", true);
    m_edCode = AddEdit("edCode", false);
    m_edMachineName = AddEdit("edMachineName", false);
    m_edTime = AddEdit("edTime", false);
    m_edResponsible = AddEdit("edResponsible", false);
    row(0, 0, "lbName", "Design Name", m_edName);
    row(1, 0, "lbCode", "Fabric Code", m_edCode);
    row(2, 0, "lbMachineName", "Machine Name", m_edMachineName);
    row(3, 0, "lbTime", "Production Date", m_edTime);
    row(4, 0, "lbResponsible", "Department", m_edResponsible);
    row(5, 0, "lbRPM", "Speed (RPM)", AddNumberBox(Rpm, "edRPM", false, QStringLiteral("1770")));
    row(6, 0, "lbHours", "Hours", AddNumberBox(Hours, "edHours", true, QStringLiteral("24")));
    row(7, 0, "lbEfficiency", "Efficiency (%)",
        AddNumberBox(Efficiency, "edEfficiency", false, QStringLiteral("85")));
    row(8, 0, "lbCountOfW", "Widths", AddNumberBox(CountOfW, "edCountOfW", false, QStringLiteral("2")));
    m_edQuota = AddEdit("edQuota", true);
    m_edQuota->setAlignment(Qt::AlignRight);
    row(9, 0, "lbQuota", "Quota (yards / day)", m_edQuota);

    m_edMWidth = AddEdit("edMWidth", true);
    m_edMGauge = AddEdit("edMGauge", true);
    m_edMCPC = AddEdit("edMCPC", true);
    m_edSWidth = AddEdit("edSWidth", true);
    m_edSGauge = AddEdit("edSGauge", true);
    m_edSCPC = AddEdit("edSCPC", true);
    row(0, 2, "lbMWidth", "Machine Width", m_edMWidth);
    row(1, 2, "lbMGauge", "Machine Gauge", m_edMGauge);
    row(2, 2, "lbMCPC", "Machine CPC", m_edMCPC);
    row(3, 2, "lbSWidth", "Fabric Width", m_edSWidth);
    row(4, 2, "lbSGauge", "Fabric Gauge", m_edSGauge);
    row(5, 2, "lbSCPC", "Fabric CPC", m_edSCPC);

    auto *testPiece = new QWidget(this);
    auto *testLayout = new QHBoxLayout(testPiece);
    testLayout->setContentsMargins(0, 0, 0, 0);
    testLayout->addWidget(AddNumberBox(TestWidth, "edTestWidth", true, QStringLiteral("10")));
    testLayout->addWidget(new QLabel(QStringLiteral("x"), testPiece));
    testLayout->addWidget(AddNumberBox(TestHeight, "edTestHeight", true, QStringLiteral("10")));
    auto *unit = new QLabel(QStringLiteral("cm*cm"), testPiece);
    unit->setObjectName(QStringLiteral("lbTestUnit"));
    testLayout->addWidget(unit);
    row(6, 2, "lbTestSize", "Test Piece", testPiece);
    row(7, 2, "lbTestWeight", "Test Piece Weight (g)",
        AddNumberBox(TestWeight, "edTestWeight", true, QStringLiteral("0.00")));
    row(8, 2, "lbCutYard", "Cut Length (yards)", AddNumberBox(CutYard, "edCutYard", false, QStringLiteral("100")));
    // Enter in the test width moves on to the test height, the second factor of the test piece
    // size.
    connect(m_numbers[TestWidth].edit, &QLineEdit::returnPressed, this,
            [this] { m_numbers[TestHeight].edit->setFocus(Qt::TabFocusReason); });

    auto *bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    auto *remarks = new QGroupBox(QStringLiteral("Remarks"), this);
    remarks->setObjectName(QStringLiteral("gbDetail"));
    auto *remarksLayout = new QVBoxLayout(remarks);
    m_mmDetail = new QPlainTextEdit(remarks);
    m_mmDetail->setObjectName(QStringLiteral("mmDetail"));
    remarksLayout->addWidget(m_mmDetail);
    bottom->addWidget(remarks, 1);

    auto *logo = new QVBoxLayout;
    bottom->addLayout(logo);
    auto *logoLabel = new QLabel(QStringLiteral("Logo"), this);
    logoLabel->setObjectName(QStringLiteral("lbLogo"));
    logo->addWidget(logoLabel);
    m_imgLogoImage = new QLabel(this);
    m_imgLogoImage->setObjectName(QStringLiteral("imgLogoImage"));
    m_imgLogoImage->setFixedSize(kLogoBoxWidth, kLogoBoxHeight);
    m_imgLogoImage->setAlignment(Qt::AlignCenter);
    m_imgLogoImage->setFrameShape(QFrame::StyledPanel);
    logo->addWidget(m_imgLogoImage);
    m_btnLogoImage = new QPushButton(QStringLiteral("Logo..."), this);
    m_btnLogoImage->setObjectName(QStringLiteral("btnLogoImage"));
    // Enter in a box applies the box; it never presses the button.
    m_btnLogoImage->setAutoDefault(false);
    connect(m_btnLogoImage, &QPushButton::clicked, this, &TMetaDataForm::ChooseLogo);
    logo->addWidget(m_btnLogoImage);
    logo->addStretch(1);
}

QString TMetaDataForm::Tr(int n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

void TMetaDataForm::SetTexts()
{
    SetWindowCaption(this, m_texts, TextCaption);
    // Labels are matched by object name, so each name here must match one given in BuildLayout;
    // "lbTestUnit" is not listed and keeps "cm*cm".
    const struct
    {
        const char *name;
        int text;
    } labels[] = {
        {"lbMachineName", TextMachineName},
        {"lbTime", TextDate},
        {"lbRPM", TextSpeed},
        {"lbMWidth", TextMachineWidth},
        {"lbMGauge", TextMachineGauge},
        {"lbMCPC", TextMachineCpc},
        {"lbTestSize", TextTestSize},
        {"lbTestWeight", TextTestWeight},
        {"lbCutYard", TextCutLength},
        {"lbHours", TextHours},
        {"lbEfficiency", TextEfficiency},
        {"lbCountOfW", TextWidthCount},
        {"lbSWidth", TextFabricWidth},
        {"lbSGauge", TextFabricGauge},
        {"lbSCPC", TextFabricCpc},
        {"lbName", TextDesignName},
        {"lbCode", TextFabricCode},
        {"lbResponsible", TextDepartment},
        {"lbLogo", TextLogo},
        {"lbQuota", TextQuota},
    };
    for (const auto &l : labels)
        SetCaption(findChild<QLabel *>(QString::fromLatin1(l.name)), m_texts, l.text);
    SetCaption(findChild<QGroupBox *>(QStringLiteral("gbDetail")), m_texts, TextRemarks);
    SetCaption(m_btnLogoImage, m_texts, TextLogoButton);
}

void TMetaDataForm::ConnectMain()
{
    // Without a "mProperty" action in the main window, the window is never offered from the menu.
    if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mProperty"))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TMetaDataForm::ShowWindow);
    }
    // New and open bring their own meta data: the boxes must show them before the next save collects.
    connect(&m_main, &TMain::documentReplaced, this, &TMetaDataForm::ShowValues);
    connect(&m_main, &TMain::machineBasicsChanged, this, &TMetaDataForm::ShowBasics);
    connect(&m_main, &TMain::refreshRequested, this, &TMetaDataForm::ShowBasics);
    // The earlier hook is captured by value and called after Collect, so hooks chain; the QPointer
    // skips Collect once this form is gone but still passes through to the earlier hook, or
    // answers true when there is none.
    m_main.beforeSave = [self = QPointer<TMetaDataForm>(this), previous = m_main.beforeSave] {
        if (self)
            self->Collect();
        return previous ? previous() : true;
    };
}

void TMetaDataForm::ShowWindow()
{
    // Also when it is shown already: the design may have been saved under another name meanwhile.
    ShowBasics();
    ShowWhole(this);
}

void TMetaDataForm::showEvent(QShowEvent *event)
{
    // Refreshes the basics on every show, not only through the menu command.
    ShowBasics();
    QDialog::showEvent(event);
}

void TMetaDataForm::ShowBasics()
{
    const MainData &machine = m_main.Data();
    const SimulationSettings &finished = m_main.Design().simulation;
    // The design name comes from the machine data's file path, so it follows a save under another
    // name.
    m_edName->setText(DesignName(m_context.Decode(machine.filePath)));
    m_edMWidth->setText(FormatNumber(machine.width));
    m_edMGauge->setText(QString::number(machine.gauge));
    m_edMCPC->setText(FormatNumber(machine.coursesPerCm));
    m_edSWidth->setText(FormatNumber(finished.fabricWidth));
    m_edSGauge->setText(FormatNumber(finished.wpi));
    m_edSCPC->setText(FormatNumber(finished.cpc));
}

void TMetaDataForm::ShowValues()
{
    ShowBasics();
    const MetaData &meta = m_main.Design().metaData;
    m_edCode->setText(m_context.Decode(m_main.Data().fabricCode));
    m_edMachineName->setText(m_context.Decode(meta.machineName));
    m_edTime->setText(m_context.Decode(meta.productionDate));
    m_edResponsible->setText(m_context.Decode(meta.department));
    // SetNumber also resets each box's last good text to the loaded value.
    SetNumber(Rpm, QString::number(meta.speed));
    SetNumber(Efficiency, QString::number(meta.efficiency));
    SetNumber(CountOfW, QString::number(meta.widthCount));
    SetNumber(CutYard, QString::number(meta.cutYards));
    // Reals show with two decimals, the test weight with three.
    SetNumber(Hours, FormatNumber(meta.hours, 2));
    SetNumber(TestWidth, FormatNumber(meta.testWidth, 2));
    SetNumber(TestHeight, FormatNumber(meta.testHeight, 2));
    SetNumber(TestWeight, FormatNumber(meta.testWeight, 3));
    QStringList lines;
    // Each stored remark becomes one line of the memo.
    for (const std::string &remark : meta.remarks)
        lines << UiText(m_context.Decode(remark));
    m_mmDetail->setPlainText(lines.join(QLatin1Char('\n')));
    ShowLogo();
    // Shows the quota as stored in the record, without working it out again.
    ShowQuota(meta);
}

void TMetaDataForm::NumberBoxDone(NumberBox &box)
{
    // TakeNumber puts the last good text back when the entry fails to parse, so a text that
    // differs afterwards means the entry was refused; for example "abc" typed over speed 1770
    // brings back 1770 and the warning.
    const QString typed = box.edit->text();
    double value = 0;
    TakeNumber(box, &value);
    if (box.edit->text() != typed) {
        // Refused where it was typed: the box shows its last number again.
        m_context.Msg().Warn(box.real ? Tr(TextRealNumber, "Please enter a number.")
                                      : Tr(TextWholeNumber, "Please enter a whole number."));
    }
    // The quota is worked out from the boxes for display only; the design's record is not touched
    // until Collect.
    ShowQuota(FromBoxes());
}

bool TMetaDataForm::TakeNumber(NumberBox &box, double *value)
{
    auto parse = [&box](const QString &text, double *v) {
        int whole = 0;
        if (box.real)
            return ParseRealNumber(text, v);
        if (!ParseWholeNumber(text, &whole))
            return false;
        *v = whole;
        return true;
    };
    // A parsed entry becomes the new last good text; a failed one is replaced by it, and false
    // comes back only if even that text does not parse.
    if (parse(box.edit->text(), value)) {
        box.lastGood = box.edit->text();
        return true;
    }
    box.edit->setText(box.lastGood);
    return parse(box.lastGood, value);
}

bool TMetaDataForm::TakeWhole(NumberBox &box, int32_t *value)
{
    double v = 0;
    if (!TakeNumber(box, &v))
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

MetaData TMetaDataForm::FromBoxes()
{
    // Starting from the design's record keeps the fields no box shows, such as the logo.
    MetaData meta = m_main.Design().metaData;
    meta.machineName = m_context.Encode(m_edMachineName->text());
    meta.productionDate = m_context.Encode(m_edTime->text());
    meta.department = m_context.Encode(m_edResponsible->text());
    TakeWhole(m_numbers[Rpm], &meta.speed);
    // Speed, courses per centimetre, hours, efficiency and widths are all taken before the quota
    // is worked out from the record.
    meta.coursesPerCm = m_main.Data().coursesPerCm;
    TakeNumber(m_numbers[Hours], &meta.hours);
    TakeWhole(m_numbers[Efficiency], &meta.efficiency);
    TakeWhole(m_numbers[CountOfW], &meta.widthCount);
    meta.quota = meta.ComputeQuota();
    TakeNumber(m_numbers[TestWidth], &meta.testWidth);
    TakeNumber(m_numbers[TestHeight], &meta.testHeight);
    TakeNumber(m_numbers[TestWeight], &meta.testWeight);
    TakeWhole(m_numbers[CutYard], &meta.cutYards);
    // The whole memo is one remark; an empty memo is none (so an unchanged design saves unchanged).
    const QString memo = m_mmDetail->toPlainText();
    meta.remarks.clear();
    if (!memo.isEmpty())
        meta.remarks.push_back(m_context.Encode(MemoToRecord(memo)));
    return meta;
}

void TMetaDataForm::Collect()
{
    // Refreshes the read-only basics first so the name box matches the file about to be saved.
    ShowBasics();
    MainData &machine = m_main.Data();
    // The fabric code is kept in the machine data, not in the meta data record.
    machine.fabricCode = m_context.Encode(m_edCode->text());
    m_main.Design().metaData = FromBoxes();
    const QString memo = m_mmDetail->toPlainText();
    // Only the memo's first line goes into the machine data: "First\nSecond" gives "First"; an
    // empty memo gives an empty head.
    machine.remarkHead = memo.isEmpty() ? std::string() : m_context.Encode(memo.section(QLatin1Char('\n'), 0, 0));
    ShowQuota(m_main.Design().metaData);
}

void TMetaDataForm::ShowQuota(const MetaData &meta)
{
    // Without courses per centimetre the speed gives no length.
    m_edQuota->setText(meta.coursesPerCm > 0 ? QString::number(meta.quota) : QStringLiteral("-"));
}

void TMetaDataForm::ShowLogo()
{
    const QImage logo = LogoPicture(m_main.Design().metaData.logo);
    // A logo that gives no picture, including an empty one, leaves the box blank.
    if (logo.isNull()) {
        m_imgLogoImage->clear();
        return;
    }
    // Only pictures wider than 240 or taller than 100 are scaled, keeping their proportions: 480
    // by 100 shows as 240 by 50; smaller ones show at their own size, centred.
    m_imgLogoImage->setPixmap(QPixmap::fromImage(
        logo.width() > kLogoBoxWidth || logo.height() > kLogoBoxHeight
            ? logo.scaled(kLogoBoxWidth, kLogoBoxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : logo));
}

QString TMetaDataForm::AskLogoPath()
{
    QStringList patterns;
    // One pattern for each format the image reader supports, joined with spaces in the first
    // filter; the dialog opens in the data folder.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    const QString filter = QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
    return QFileDialog::getOpenFileName(this, Tr(TextLogo, "Logo"), m_context.DataFolder(), filter);
}

void TMetaDataForm::ChooseLogo()
{
    // A set askLogoPath answers instead of the dialog; an empty path means cancelled and changes
    // nothing.
    const QString path = askLogoPath ? askLogoPath() : AskLogoPath();
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    // Applies the orientation stored in the picture, so photos taken on their side show upright.
    reader.setAutoTransform(true);
    // An empty result from MakeLogo counts as failure, whether reading or converting failed.
    const QByteArray logo = MakeLogo(reader.read());
    if (logo.isEmpty()) {
        // The logo stays as it was.
        m_context.Msg().Warn(Tr(TextLogoFailed, "The picture could not be loaded.") + QLatin1Char('\n') + path);
        return;
    }
    // The logo goes straight into the design's record; FromBoxes keeps it because it starts from
    // that record.
    m_main.Design().metaData.logo = logo;
    ShowLogo();
}

} // namespace wc
