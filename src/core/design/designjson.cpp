/*
 * Converts a whole design to and from a JSON text. Writing builds one object per stored section
 * with the Out helper, turning texts through the code page and pictures into base64 PNG. Reading
 * starts from a new design and runs one reader per section through In, which takes each known key,
 * checks its type and range, and refuses unknown keys. The first fault, with its dotted path,
 * becomes the error. Only after normalising and the limit check does the read design replace the
 * caller's.
 */
#include "design/designjson.h"

#include "design/designlimits.h"
#include "design/designnormalise.h"
#include "lapping/lappingtext.h"
#include "lapping/lineform.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace wc {

namespace {

// Checked exactly on reading: a file of any other version is refused, whether older or newer.
constexpr int kJsonVersion = 1;
// The value the top-level format key must hold; reading refuses any other value, including a
// missing key.
const QString kFormat = QStringLiteral("warpcraft-design");

// ---- writing ----

class Out
{
public:
    // Keeps the code page by reference, so the Out must not outlive it.
    explicit Out(const CodePage &cp) : m_cp(cp) { }
    // Stored texts are bytes in the code page of the files; decoding makes them JSON strings, and
    // In::TextValue encodes them back.
    QJsonValue Text(const std::string &bytes) const { return m_cp.Decode(bytes); }
    // A fixed yarn field is taken up to its terminator through YarnText before decoding.
    QJsonValue Text(const char (&field)[Yarn::TextSize]) const { return Text(YarnText(field)); }
    static QJsonValue Base64(const QByteArray &bytes) { return QString::fromLatin1(bytes.toBase64()); }
    // The picture is saved as PNG into memory and the bytes go out as base64 text, which In::Png
    // decodes again.
    static QJsonValue Png(const QImage &image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return Base64(bytes);
    }
    // Turns a fixed-size array into a JSON array of the same order and length.
    template<typename T, size_t N>
    static QJsonArray Array(const std::array<T, N> &values)
    {
        QJsonArray a;
        for (const T &v : values)
            a.append(v);
        return a;
    }

private:
    const CodePage &m_cp;
};

// Key names here and in ReadMainData must agree: In::Finish refuses any key a reader does not
// take.
QJsonObject MainDataJson(const Out &o, const MainData &m)
{
    return {{"filePath", o.Text(m.filePath)},
            {"text2", o.Text(m.text2)},
            {"fabricCode", o.Text(m.fabricCode)},
            {"remarkHead", o.Text(m.remarkHead)},
            {"bars", m.bars},
            {"courses", m.courses},
            {"gauge", m.gauge},
            {"coursesPerCm", m.coursesPerCm},
            {"width", m.width}};
}

QJsonObject MetaDataJson(const Out &o, const MetaData &m)
{
    QJsonArray remarks;
    for (const std::string &r : m.remarks)
        remarks.append(o.Text(r));
    return {{"machineName", o.Text(m.machineName)},
            {"productionDate", o.Text(m.productionDate)},
            {"department", o.Text(m.department)},
            {"remarks", remarks},
            {"speed", m.speed},
            {"coursesPerCm", m.coursesPerCm},
            {"hours", m.hours},
            {"efficiency", m.efficiency},
            {"widthCount", m.widthCount},
            {"quota", m.quota},
            {"testWidth", m.testWidth},
            {"testHeight", m.testHeight},
            {"testWeight", m.testWeight},
            {"cutYards", m.cutYards},
            {"logo", Out::Base64(m.logo)}};
}

// The image goes out as base64 of its raw bytes whatever hasImage says; ReadYarn checks its length
// against the row count.
QJsonObject YarnJson(const Out &o, const Yarn &y)
{
    QJsonObject yarn {{"spec", o.Text(y.spec)},
                      {"code", o.Text(y.code)},
                      {"extraText1", o.Text(y.extraText1)},
                      {"maker", o.Text(y.maker)},
                      {"extraText2", o.Text(y.extraText2)},
                      {"reserved", y.reserved},
                      {"extraValue", y.extraValue},
                      {"count", y.count},
                      {"filaments", y.filaments},
                      {"material", y.material},
                      {"property", y.property},
                      {"materialText", o.Text(y.materialText)},
                      {"propertyText", o.Text(y.propertyText)},
                      {"extraWeight", y.extraWeight},
                      {"shadeA", y.shadeA},
                      {"shadeB", y.shadeB},
                      {"color", y.color},
                      {"plainYarn", y.plainYarn},
                      {"hasImage", y.hasImage},
                      {"image",
                       Out::Base64(QByteArray(reinterpret_cast<const char *>(y.image.data()),
                                              static_cast<qsizetype>(y.image.size())))}};
    // As in the design file, only a yarn with an image keeps the values of its yarn design.
    if (y.hasImage == 1) {
        yarn.insert(QStringLiteral("designDiameter"), y.designDiameter);
        yarn.insert(QStringLiteral("designDpi"), y.designDpi);
        yarn.insert(QStringLiteral("designUnit"), y.designUnit);
    }
    return yarn;
}

QJsonObject YarnUseJson(const YarnUse &u)
{
    return {{"yarnIndex", u.yarnIndex},
            {"barIndex", u.barIndex},
            {"use", u.use},
            {"beam", u.beam},
            {"total", u.total},
            {"metersPerYard", u.metersPerYard},
            {"gramsPerYard", u.gramsPerYard},
            {"ratio", u.ratio},
            {"mmRack", u.mmRack}};
}

// Each bar goes out twice: as the line form text of its lapping and as its chain links with exits;
// ReadBar lets the chain win when both are present.
QJsonObject BarJson(const Tex &bar)
{
    QJsonArray chain, threading, states, marksA, marksB;
    for (const ChainLink &l : bar.chain)
        chain.append(QJsonObject {{"from", l.from}, {"to", l.to}, {"exit", l.exit}});
    for (const WaleState &w : bar.threading)
        threading.append(QJsonObject {{"yarnIndex", w.yarnIndex},
                                      {"needleCount", w.needleCount},
                                      {"threaded", w.threaded},
                                      {"mark", w.mark}});
    for (const CourseState2 &s : bar.courseStates)
        states.append(
            QJsonObject {{"runIn", s.runIn}, {"defaultRunIn", s.defaultRunIn}, {"runInRatio", s.runInRatio}});
    // Course marks are written as plain arrays of true/false values, one element per course.
    for (bool m : bar.courseMarkA)
        marksA.append(m);
    for (bool m : bar.courseMarkB)
        marksB.append(m);
    return {{"lapping", WriteJoinedLineForm(bar)},
            {"courseCount", bar.courseCount},
            {"reserved", bar.reserved},
            {"shift", bar.shift},
            {"visibleInChart", bar.visibleInChart},
            {"repeatInChart", bar.repeatInChart},
            {"chain", chain},
            {"threading", threading},
            {"courseStates", states},
            {"courseMarkA", marksA},
            {"courseMarkB", marksB}};
}

// Each list keeps its order, so reading it back rebuilds the same positions.
QJsonObject DocumentJson(const Out &o, const TexLayer &d)
{
    QJsonArray yarns, uses, bars;
    for (const Yarn &y : d.yarns)
        yarns.append(YarnJson(o, y));
    for (const YarnUse &u : d.yarnUses)
        uses.append(YarnUseJson(u));
    for (const Tex &b : d.bars)
        bars.append(BarJson(b));
    return {{"completeNeedles", d.completeNeedles},
            {"completeNeedlesAuto", d.completeNeedlesAuto},
            {"yarns", yarns},
            {"yarnUses", uses},
            {"bars", bars}};
}

// Every inOutDescription entry is written; ReadGuideBars fills entries from the first, in order.
QJsonObject GuideBarsJson(const Out &o, const GuideBarData &g)
{
    QJsonArray descriptions;
    for (const std::string &text : g.inOutDescription)
        descriptions.append(o.Text(text));
    return {{"reservedReal", g.reservedReal},
            {"reservedCount", g.reservedCount},
            {"formulaType", Out::Array(g.formulaType)},
            {"noTension", Out::Array(g.noTension)},
            {"brightnessByRunIn", Out::Array(g.brightnessByRunIn)},
            {"inOutDescription", descriptions}};
}

// Given StoredChart(d) by DesignToJson, the chart as a design file would store it.
QJsonObject ChartJson(const Out &o, const DesignChartData &c)
{
    QJsonArray texts;
    for (const EditorTexts &t : c.editorTexts)
        texts.append(QJsonObject {{"repeatText", o.Text(t.repeatText)},
                                  {"expandedText", o.Text(t.expandedText)},
                                  {"totalText", o.Text(t.totalText)}});
    return {{"backgroundIndex", c.backgroundIndex},
            {"elModeFlag", c.elModeFlag},
            {"editorTexts", texts},
            {"editorChecks", Out::Array(c.editorChecks)},
            {"overlapChecks", Out::Array(c.overlapChecks)},
            {"repeatChecks", Out::Array(c.repeatChecks)},
            {"zoom", c.zoom}};
}

// Each course's marks become a nested array of true/false values, the shape ReadTreatment checks.
QJsonObject TreatmentJson(const TTreatment &t)
{
    QJsonArray marks;
    for (const TreatmentMarks &m : t.courseMarks)
        marks.append(Out::Array(m));
    return {{"method", t.method}, {"courseMarks", marks}};
}

// Every setting is written, including the values a simulation works out again.
QJsonObject SimulationJson(const SimulationSettings &s)
{
    return {{"cpc", s.cpc},
            {"wpi", s.wpi},
            {"fabricWidth", s.fabricWidth},
            {"pw", s.pw},
            {"pc", s.pc},
            {"verticalRepeats", s.verticalRepeats},
            {"horizontalRepeats", s.horizontalRepeats},
            {"backView", s.backView},
            {"colourOnColour", s.colourOnColour},
            {"fuzz", s.fuzz},
            {"background", s.background},
            {"zoom", s.zoom},
            {"tenths", s.tenths},
            {"effect", s.effect},
            {"intensity", s.intensity},
            {"invert", s.invert},
            {"optimise", s.optimise},
            {"randomness", s.randomness}};
}

// Names and amounts are parallel arrays of ItemCount entries; the other reals go out under the
// names the NamedReals table gives, through member pointers, so ReadCost, reading the same table,
// finds the same keys.
QJsonObject CostJson(const Out &o, const CostData &c)
{
    QJsonArray names, amounts;
    for (int i = 0; i < CostData::ItemCount; ++i) {
        names.append(o.Text(c.ItemName(i)));
        amounts.append(c.itemAmounts[static_cast<size_t>(i)]);
    }
    QJsonObject cost {{"itemNames", names}, {"itemAmounts", amounts}};
    for (const CostData::NamedReal &real : CostData::NamedReals())
        cost.insert(QString::fromLatin1(real.name), c.*real.field);
    return cost;
}

// ---- reading ----

class Errors
{
public:
    // Keeps only the first fault: later calls are ignored, so the message names the first problem
    // met and Failed() stays true from then on.
    void Fail(const QString &path, const QString &what)
    {
        if (m_message.isEmpty())
            m_message = path + QStringLiteral(": ") + what;
    }
    bool Failed() const { return !m_message.isEmpty(); }
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

// The fields of one JSON object. Every key read is remembered; Finish() refuses the others.
class In
{
public:
    // A value that is no object records a fault and leaves the object empty, so every later read
    // finds its key absent.
    In(Errors &errors, const CodePage &cp, const QJsonValue &value, const QString &path)
        : m_e(errors), m_cp(cp), m_path(path)
    {
        if (!value.isObject())
            m_e.Fail(path, QStringLiteral("expected an object"));
        else
            m_o = value.toObject();
    }

    // Builds the dotted path used in messages: a link In with path document.bars[2].chain[0] gives
    // document.bars[2].chain[0].from for key from; the root In has an empty path, so its keys
    // stand alone.
    QString Path(const QString &key) const { return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key; }

    // Marks the key as known even when it is absent; an absent key returns an undefined value,
    // which every reader takes as keeping what the field had.
    QJsonValue Take(const char *key)
    {
        const QString k = QString::fromLatin1(key);
        m_used.insert(k);
        return m_o.value(k);
    }

    // An absent key leaves *out as it was. A given value must be a JSON number with no fraction
    // and lie within lo to hi, compared as doubles before the cast: 3.5 fails as no whole number,
    // and 300 for a U8 fails the range.
    template<typename Int>
    void Integer(const char *key, Int *out, int64_t lo, int64_t hi)
    {
        const QJsonValue v = Take(key);
        if (v.isUndefined())
            return;
        const double d = v.toDouble();
        if (!v.isDouble() || std::trunc(d) != d)
            return m_e.Fail(Path(key), QStringLiteral("expected a whole number"));
        if (d < double(lo) || d > double(hi))
            return m_e.Fail(Path(key), QStringLiteral("%1 is out of range (%2 to %3)").arg(d).arg(lo).arg(hi));
        *out = static_cast<Int>(d);
    }
    // Defaults to the whole int32 range, so only a number beyond it is refused.
    void I32(const char *key, int32_t *out, int64_t lo = std::numeric_limits<int32_t>::min(),
             int64_t hi = std::numeric_limits<int32_t>::max())
    {
        Integer(key, out, lo, hi);
    }
    // Range 0 to hi; hasImage and completeNeedlesAuto pass 1, so only 0 or 1 is taken there.
    void U8(const char *key, uint8_t *out, int64_t hi = 255) { Integer(key, out, 0, hi); }
    void I16(const char *key, int16_t *out) { Integer(key, out, -32768, 32767); }
    // Any JSON number is taken; DesignFromJson runs the limit check on the normalised design
    // afterwards.
    void Real(const char *key, double *out)
    {
        const QJsonValue v = Take(key);
        if (v.isUndefined())
            return;
        if (!v.isDouble())
            return m_e.Fail(Path(key), QStringLiteral("expected a number"));
        *out = v.toDouble();
    }
    void Bool(const char *key, bool *out)
    {
        const QJsonValue v = Take(key);
        if (v.isUndefined())
            return;
        if (!v.isBool())
            return m_e.Fail(Path(key), QStringLiteral("expected true or false"));
        *out = v.toBool();
    }
    // The limit counts bytes after encoding to the code page, not characters.
    void Text(const char *key, std::string *out, int64_t maxBytes = std::numeric_limits<int32_t>::max())
    {
        const QJsonValue v = Take(key);
        if (v.isUndefined())
            return;
        TextValue(v, Path(key), out, maxBytes);
    }
    // Goes through a std::string so the same checks apply; TextSize - 1 leaves room for the
    // terminator, and an absent key writes back the field's own text.
    void Text(const char *key, char (&field)[Yarn::TextSize])
    {
        std::string s = YarnText(field);
        Text(key, &s, Yarn::TextSize - 1);
        SetYarnText(field, s);
    }
    // Called directly for array elements, whose paths the caller builds; on a fault *out keeps its
    // value.
    void TextValue(const QJsonValue &v, const QString &path, std::string *out, int64_t maxBytes)
    {
        if (!v.isString())
            return m_e.Fail(path, QStringLiteral("expected a text"));
        std::string bytes = m_cp.Encode(v.toString());
        if (static_cast<int64_t>(bytes.size()) > maxBytes)
            return m_e.Fail(path, QStringLiteral("longer than %1 bytes").arg(maxBytes));
        *out = std::move(bytes);
    }
    // Decoding aborts on any character outside base64, so malformed data is refused rather than
    // skipped; an absent key leaves *out unchanged.
    void Base64(const char *key, QByteArray *out)
    {
        const QJsonValue v = Take(key);
        if (v.isUndefined())
            return;
        const auto decoded
            = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!v.isString() || !decoded)
            return m_e.Fail(Path(key), QStringLiteral("expected base64 data"));
        *out = *decoded;
    }
    // An absent key or an empty text leaves *out as it was; a fault already recorded also stops
    // the picture from being read.
    void Png(const char *key, QImage *out)
    {
        QByteArray bytes;
        Base64(key, &bytes);
        if (bytes.isEmpty() || m_e.Failed())
            return;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "PNG");
        // Any picture a design file holds, decoded at 4 bytes a pixel; the size is checked afterwards.
        reader.setAllocationLimit(3 * 1024);
        const QImage image = reader.read();
        if (image.isNull())
            return m_e.Fail(Path(key), QStringLiteral("not a PNG picture"));
        *out = image.convertToFormat(QImage::Format_BGR888);
    }
    // Calls each(value, path) for every element of an array key.
    void Array(const char *key, const std::function<void(const QJsonValue &, const QString &)> &each,
               qsizetype maxCount = std::numeric_limits<int32_t>::max())
    {
        const QJsonValue v = Take(key);
        if (v.isUndefined())
            return;
        if (!v.isArray())
            return m_e.Fail(Path(key), QStringLiteral("expected an array"));
        const QJsonArray a = v.toArray();
        // The count is checked before any element is read; elements then stop at the first fault,
        // each with a path such as chain[3] under the array key.
        if (a.size() > maxCount)
            return m_e.Fail(Path(key), QStringLiteral("more than %1 entries").arg(maxCount));
        for (qsizetype i = 0; i < a.size() && !m_e.Failed(); ++i)
            each(a[i], Path(key) + QStringLiteral("[%1]").arg(i));
    }
    // Needs exactly N elements, each true or false; an array of another length, or a value that is
    // no array, fails as a whole.
    template<size_t N>
    void BoolArray(const char *key, std::array<bool, N> *out)
    {
        const QJsonValue v = Take(key);
        if (v.isUndefined())
            return;
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() != qsizetype(N))
            return m_e.Fail(Path(key), QStringLiteral("expected an array of %1 true/false values").arg(N));
        for (size_t i = 0; i < N; ++i) {
            if (!a[qsizetype(i)].isBool())
                return m_e.Fail(Path(key) + QStringLiteral("[%1]").arg(i),
                                QStringLiteral("expected true or false"));
            (*out)[i] = a[qsizetype(i)].toBool();
        }
    }
    // Runs after a reader has taken every key it knows, so a reader that handles a key by hand
    // must still Take it. Any other key in the object fails as unknown; nothing is checked once a
    // fault is recorded.
    void Finish()
    {
        if (m_e.Failed())
            return;
        for (auto it = m_o.begin(); it != m_o.end(); ++it)
            if (!m_used.contains(it.key()))
                return m_e.Fail(Path(it.key()), QStringLiteral("unknown key"));
    }

    // Nested readers share this fault record, so a fault anywhere ends the whole read.
    Errors &E() { return m_e; }
    const CodePage &Cp() const { return m_cp; }

private:
    Errors &m_e;
    const CodePage &m_cp;
    QString m_path;
    QJsonObject m_o;
    QSet<QString> m_used;
};

// For bare array elements, which have no In of their own; returns false on a fault so the caller
// stores nothing.
bool BoolValue(Errors &e, const QJsonValue &v, const QString &path, bool *out)
{
    if (!v.isBool()) {
        e.Fail(path, QStringLiteral("expected true or false"));
        return false;
    }
    *out = v.toBool();
    return true;
}

// Texts keep to the 255 bytes the header section holds; bars and courses must be at least 1, and
// courses is the length ReadBar gives every bar.
void ReadMainData(In &in, MainData *m)
{
    in.Text("filePath", &m->filePath, 255);
    in.Text("text2", &m->text2, 255);
    in.Text("fabricCode", &m->fabricCode, 255);
    in.Text("remarkHead", &m->remarkHead, 255);
    in.I32("bars", &m->bars, 1, kMaxBars);
    in.I32("courses", &m->courses, 1, kMaxCourses);
    in.I32("gauge", &m->gauge);
    in.Real("coursesPerCm", &m->coursesPerCm);
    in.Real("width", &m->width);
    in.Finish();
}

void ReadMetaData(In &in, MetaData *m)
{
    in.Text("machineName", &m->machineName, MetaData::MaxTextBytes);
    in.Text("productionDate", &m->productionDate, MetaData::MaxTextBytes);
    in.Text("department", &m->department, MetaData::MaxTextBytes);
    // Taken first only to test presence: a given array replaces the whole list, while an absent
    // key keeps the defaults.
    if (!in.Take("remarks").isUndefined()) {
        m->remarks.clear();
        in.Array("remarks", [&](const QJsonValue &v, const QString &path) {
            std::string text;
            in.TextValue(v, path, &text, MetaData::MaxTextBytes);
            m->remarks.push_back(std::move(text));
        });
    }
    in.I32("speed", &m->speed);
    in.Real("coursesPerCm", &m->coursesPerCm);
    in.Real("hours", &m->hours);
    in.I32("efficiency", &m->efficiency);
    in.I32("widthCount", &m->widthCount);
    in.I32("quota", &m->quota);
    in.Real("testWidth", &m->testWidth);
    in.Real("testHeight", &m->testHeight);
    in.Real("testWeight", &m->testWeight);
    in.I32("cutYards", &m->cutYards);
    in.Base64("logo", &m->logo);
    in.Finish();
}

void ReadYarn(In &in, Yarn *y)
{
    in.Text("spec", y->spec);
    in.Text("code", y->code);
    in.Text("extraText1", y->extraText1);
    in.Text("maker", y->maker);
    in.Text("extraText2", y->extraText2);
    in.I32("reserved", &y->reserved);
    in.Real("extraValue", &y->extraValue);
    in.Real("count", &y->count);
    in.I32("filaments", &y->filaments);
    // Read like any other field; the check after the image refuses a nonzero value on a yarn
    // without an image.
    in.Real("designDiameter", &y->designDiameter);
    in.I16("designDpi", &y->designDpi);
    in.U8("designUnit", &y->designUnit);
    in.U8("material", &y->material);
    in.U8("property", &y->property);
    in.Text("materialText", &y->materialText, Yarn::TextSize - 1);
    in.Text("propertyText", &y->propertyText, Yarn::TextSize - 1);
    in.Real("extraWeight", &y->extraWeight);
    in.Real("shadeA", &y->shadeA);
    in.Real("shadeB", &y->shadeB);
    in.I32("color", &y->color);
    in.U8("plainYarn", &y->plainYarn);
    in.U8("hasImage", &y->hasImage, 1);
    QByteArray image;
    in.Base64("image", &image);
    // An empty image passes; otherwise an image w pixels wide needs 3 x ImageRows x w bytes, and a
    // length that no width fits is refused.
    if (image.size() % (3 * Yarn::ImageRows) != 0)
        in.E().Fail(in.Path(QStringLiteral("image")),
                    QStringLiteral("a yarn image is 100 rows of 3 x width bytes"));
    y->image.assign(image.begin(), image.end());
    // The design file keeps the values of a yarn design only with the yarn's image: refused on any other
    // yarn, so that nothing given here is lost there.
    if (y->hasImage != 1) {
        const QString imageOnly = QStringLiteral("kept only for a yarn with an image (hasImage 1)");
        // Only the first nonzero field of the three is named, in this order.
        if (y->designDiameter != 0)
            in.E().Fail(in.Path(QStringLiteral("designDiameter")), imageOnly);
        else if (y->designDpi != 0)
            in.E().Fail(in.Path(QStringLiteral("designDpi")), imageOnly);
        else if (y->designUnit != 0)
            in.E().Fail(in.Path(QStringLiteral("designUnit")), imageOnly);
    }
    in.Finish();
}

void ReadYarnUse(In &in, YarnUse *u)
{
    in.I32("yarnIndex", &u->yarnIndex);
    in.I32("barIndex", &u->barIndex);
    in.I32("use", &u->use);
    in.I32("beam", &u->beam);
    in.I32("total", &u->total);
    in.Real("metersPerYard", &u->metersPerYard);
    in.Real("gramsPerYard", &u->gramsPerYard);
    in.Real("ratio", &u->ratio);
    in.I32("mmRack", &u->mmRack);
    in.Finish();
}

// Every per-course list is first sized to the design's course count, so a bar that gives none of
// them still fits the design; any list that is given replaces it whole.
void ReadBar(In &in, Tex *bar, int32_t courses)
{
    bar->Resize(courses);
    in.I32("courseCount", &bar->courseCount, 0, kMaxCourses);
    in.I32("reserved", &bar->reserved);
    in.I32("shift", &bar->shift);
    in.Bool("visibleInChart", &bar->visibleInChart);
    in.Bool("repeatInChart", &bar->repeatInChart);
    Errors &e = in.E();
    // Becomes false when any chain link lacks an exit, and then all exits are worked out again.
    bool exitsGiven = true;
    // The lapping may be given as text; the chain, when also given, is what counts.
    const QJsonValue lapping = in.Take("lapping");
    if (!lapping.isUndefined()) {
        if (!lapping.isString())
            return e.Fail(in.Path(QStringLiteral("lapping")), QStringLiteral("expected a text"));
        // A line form that does not parse fails with the parser's own message.
        const LappingChain read = ChainFromLineForm(lapping.toString());
        if (!read.Ok())
            return e.Fail(in.Path(QStringLiteral("lapping")), read.fault.Message());
        bar->chain = read.chain;
    }
    if (!in.Take("chain").isUndefined()) {
        bar->chain.clear();
        in.Array(
            "chain",
            [&](const QJsonValue &v, const QString &path) {
                In link(e, in.Cp(), v, path);
                // Checked on the raw object, since after I32 a missing exit could not be told from
                // a given one.
                exitsGiven = exitsGiven && v.toObject().contains(QStringLiteral("exit"));
                ChainLink l;
                link.I32("from", &l.from);
                link.I32("to", &l.to);
                link.I32("exit", &l.exit);
                link.Finish();
                bar->chain.push_back(l);
            },
            kMaxCourses);
        // Links written without their exits get them from the lapping.
        if (!exitsGiven)
            bar->RecomputeExits();
    }
    if (!in.Take("threading").isUndefined()) {
        bar->threading.clear();
        in.Array(
            "threading",
            [&](const QJsonValue &v, const QString &path) {
                In run(e, in.Cp(), v, path);
                WaleState w;
                run.I32("yarnIndex", &w.yarnIndex);
                // needleCount runs from 0 to kMaxCompleteNeedles, and at most that many runs are
                // taken.
                run.I32("needleCount", &w.needleCount, 0, kMaxCompleteNeedles);
                run.Bool("threaded", &w.threaded);
                run.Bool("mark", &w.mark);
                run.Finish();
                bar->threading.push_back(w);
            },
            kMaxCompleteNeedles);
    }
    if (!in.Take("courseStates").isUndefined()) {
        bar->courseStates.clear();
        in.Array(
            "courseStates",
            [&](const QJsonValue &v, const QString &path) {
                In state(e, in.Cp(), v, path);
                CourseState2 s;
                state.I32("runIn", &s.runIn);
                state.I32("defaultRunIn", &s.defaultRunIn);
                state.I32("runInRatio", &s.runInRatio);
                state.Finish();
                bar->courseStates.push_back(s);
            },
            kMaxCourses);
    }
    for (const char *key : {"courseMarkA", "courseMarkB"}) {
        // Index 10 is the letter after courseMark, which tells the two keys apart.
        std::vector<bool> &marks = key[10] == 'A' ? bar->courseMarkA : bar->courseMarkB;
        if (in.Take(key).isUndefined())
            continue;
        marks.clear();
        in.Array(
            key,
            [&](const QJsonValue &v, const QString &path) {
                bool mark = false;
                // A non-boolean element records the fault and is not stored; the Array loop then
                // stops.
                if (BoolValue(e, v, path, &mark))
                    marks.push_back(mark);
            },
            kMaxCourses);
    }
    in.Finish();
}

void ReadDocument(In &in, TexLayer *d, int32_t courses)
{
    // courses comes from the main data, which is read first, so every bar is sized to the design's
    // course count.
    in.I32("completeNeedles", &d->completeNeedles);
    in.U8("completeNeedlesAuto", &d->completeNeedlesAuto, 1);
    Errors &e = in.E();
    if (!in.Take("yarns").isUndefined()) {
        d->yarns.clear();
        in.Array("yarns", [&](const QJsonValue &v, const QString &path) {
            In yarn(e, in.Cp(), v, path);
            d->yarns.emplace_back();
            ReadYarn(yarn, &d->yarns.back());
        });
        // A given empty yarns array becomes one default yarn.
        if (d->yarns.empty())
            d->yarns.emplace_back();
    }
    if (!in.Take("yarnUses").isUndefined()) {
        d->yarnUses.clear();
        in.Array("yarnUses", [&](const QJsonValue &v, const QString &path) {
            In use(e, in.Cp(), v, path);
            d->yarnUses.emplace_back();
            ReadYarnUse(use, &d->yarnUses.back());
        });
    }
    if (!in.Take("bars").isUndefined()) {
        d->bars.clear();
        in.Array(
            "bars",
            [&](const QJsonValue &v, const QString &path) {
                In bar(e, in.Cp(), v, path);
                d->bars.emplace_back();
                ReadBar(bar, &d->bars.back(), courses);
            },
            kMaxBars);
    }
    in.Finish();
}

void ReadGuideBars(In &in, GuideBarData *g)
{
    in.Real("reservedReal", &g->reservedReal);
    in.I32("reservedCount", &g->reservedCount);
    Errors &e = in.E();
    // formulaType needs exactly kMaxBars whole numbers of int32 magnitude; a wrong length fails
    // before any entry is stored.
    const QJsonValue types = in.Take("formulaType");
    if (!types.isUndefined()) {
        const QJsonArray a = types.toArray();
        if (!types.isArray() || a.size() != kMaxBars)
            e.Fail(in.Path(QStringLiteral("formulaType")), QStringLiteral("expected an array of 7 whole numbers"));
        // Stops at the first bad entry; entries before it are already stored, but the fault ends
        // the read.
        for (int i = 0; i < kMaxBars && !e.Failed(); ++i) {
            const double v = a[i].toDouble();
            if (!a[i].isDouble() || std::trunc(v) != v || std::fabs(v) > 2147483647.0)
                e.Fail(in.Path(QStringLiteral("formulaType[%1]").arg(i)),
                       QStringLiteral("expected a whole number"));
            else
                g->formulaType[static_cast<size_t>(i)] = static_cast<int32_t>(v);
        }
    }
    in.BoolArray("noTension", &g->noTension);
    in.BoolArray("brightnessByRunIn", &g->brightnessByRunIn);
    if (!in.Take("inOutDescription").isUndefined()) {
        // Entries fill from the first; with fewer than kMaxBars given, the later entries keep
        // their values. Each text may take up to 1 MiB after encoding.
        int i = 0;
        in.Array(
            "inOutDescription",
            [&](const QJsonValue &v, const QString &path) {
                in.TextValue(v, path, &g->inOutDescription[static_cast<size_t>(i++)], 1 << 20);
            },
            kMaxBars);
    }
    in.Finish();
}

void ReadChart(In &in, DesignChartData *c)
{
    // backgroundIndex must name one of the BackgroundCount backgrounds.
    in.I32("backgroundIndex", &c->backgroundIndex, 0, DesignChartData::BackgroundCount - 1);
    in.U8("elModeFlag", &c->elModeFlag);
    Errors &e = in.E();
    if (!in.Take("editorTexts").isUndefined()) {
        // As with inOutDescription, entries fill from the first and the rest keep theirs.
        int i = 0;
        in.Array(
            "editorTexts",
            [&](const QJsonValue &v, const QString &path) {
                In texts(e, in.Cp(), v, path);
                EditorTexts &t = c->editorTexts[static_cast<size_t>(i++)];
                texts.Text("repeatText", &t.repeatText, DesignChartData::MaxEditorTextBytes);
                texts.Text("expandedText", &t.expandedText, DesignChartData::MaxEditorTextBytes);
                texts.Text("totalText", &t.totalText, DesignChartData::MaxEditorTextBytes);
                texts.Finish();
            },
            kMaxBars);
    }
    in.BoolArray("editorChecks", &c->editorChecks);
    in.BoolArray("overlapChecks", &c->overlapChecks);
    in.BoolArray("repeatChecks", &c->repeatChecks);
    in.I32("zoom", &c->zoom);
    // Checked whether or not zoom was given; when the key is absent, the value it already had is
    // tested.
    if (!DesignChartData::IsValidZoom(c->zoom))
        e.Fail(in.Path(QStringLiteral("zoom")), QStringLiteral("expected 1, 2, 4, 8 or 16"));
    in.Finish();
}

void ReadTreatment(In &in, TTreatment *t)
{
    // method runs from 0 to 2; a given courseMarks array replaces the marks of every course.
    in.I32("method", &t->method, 0, 2);
    if (!in.Take("courseMarks").isUndefined()) {
        t->courseMarks.clear();
        Errors &e = in.E();
        in.Array(
            "courseMarks",
            [&](const QJsonValue &v, const QString &path) {
                const QJsonArray a = v.toArray();
                // A row of the wrong shape fails as a whole; a non-boolean element inside a row
                // records its own fault.
                if (!v.isArray() || a.size() != kMaxBars)
                    return e.Fail(path, QStringLiteral("expected an array of 7 true/false values"));
                TreatmentMarks marks {};
                for (int b = 0; b < kMaxBars; ++b)
                    BoolValue(e, a[b], path + QStringLiteral("[%1]").arg(b), &marks[static_cast<size_t>(b)]);
                t->courseMarks.push_back(marks);
            },
            kMaxCourses);
    }
    in.Finish();
}

void ReadSimulation(In &in, SimulationSettings *s)
{
    // Ranges are not checked here; DesignFromJson runs the limit check on the normalised design.
    in.Real("cpc", &s->cpc);
    in.Real("wpi", &s->wpi);
    in.Real("fabricWidth", &s->fabricWidth);
    in.Real("pw", &s->pw);
    in.Real("pc", &s->pc);
    in.I32("verticalRepeats", &s->verticalRepeats);
    in.I32("horizontalRepeats", &s->horizontalRepeats);
    in.U8("backView", &s->backView);
    in.U8("colourOnColour", &s->colourOnColour);
    in.I32("fuzz", &s->fuzz);
    in.I32("background", &s->background);
    in.I32("zoom", &s->zoom);
    in.I32("tenths", &s->tenths);
    in.I32("effect", &s->effect);
    in.I32("intensity", &s->intensity);
    in.U8("invert", &s->invert);
    in.U8("optimise", &s->optimise);
    in.U8("randomness", &s->randomness);
    in.Finish();
}

void ReadCost(In &in, CostData *c)
{
    // Reads the reals through the same NamedReals table that CostJson writes, so each named real
    // has its own key.
    for (const CostData::NamedReal &real : CostData::NamedReals())
        in.Real(real.name, &(c->*real.field));
    Errors &e = in.E();
    if (!in.Take("itemNames").isUndefined()) {
        int i = 0;
        in.Array(
            "itemNames",
            [&](const QJsonValue &v, const QString &path) {
                std::string name;
                in.TextValue(v, path, &name, CostData::ItemNameSize - 1);
                // SetItemName fills slots by position; at most ItemCount names are taken, each
                // under ItemNameSize bytes with its terminator.
                c->SetItemName(i++, name);
            },
            CostData::ItemCount);
    }
    if (!in.Take("itemAmounts").isUndefined()) {
        int i = 0;
        in.Array(
            "itemAmounts",
            [&](const QJsonValue &v, const QString &path) {
                // Amounts must be JSON numbers; both whole numbers and fractions are taken.
                if (!v.isDouble())
                    return e.Fail(path, QStringLiteral("expected a number"));
                c->itemAmounts[static_cast<size_t>(i++)] = v.toDouble();
            },
            CostData::ItemCount);
    }
    in.Finish();
}

} // namespace

// imageMode is only recorded with the picture, for DesignFromJson to hand back; PNG keeps the
// picture exactly, whatever the mode.
QByteArray DesignToJson(const DesignData &d, uint8_t imageMode, const CodePage &codePage)
{
    const Out o(codePage);
    // chart and treatment go out in their stored form, through StoredChart and StoredTreatment, as
    // in a design file.
    QJsonObject root {{"format", kFormat},
                      {"version", kJsonVersion},
                      {"mainData", MainDataJson(o, d.mainData)},
                      {"metaData", MetaDataJson(o, d.metaData)},
                      {"document", DocumentJson(o, d.document)},
                      {"guideBars", GuideBarsJson(o, d.guideBars)},
                      {"chart", ChartJson(o, StoredChart(d))},
                      {"treatment", TreatmentJson(StoredTreatment(d))},
                      {"simulation", SimulationJson(d.simulation)},
                      {"cost", CostJson(o, d.cost)}};
    // A design without a picture has no picture key, and reading then leaves the picture null. In
    // that case MakePreview gives a white thumbnail, so a white 80 x 100 preview is left out as
    // well.
    if (!d.picture.isNull())
        root.insert(QStringLiteral("picture"),
                    QJsonObject {{"width", d.picture.width()},
                                 {"height", d.picture.height()},
                                 {"imageMode", imageMode},
                                 {"png", Out::Png(d.picture)}});
    // A preview that is the picture's own thumbnail is made again from the picture when it is needed.
    if (!d.preview.isNull() && d.preview.convertToFormat(QImage::Format_BGR888) != MakePreview(d.picture))
        root.insert(QStringLiteral("preview"), Out::Png(d.preview));
    // Indented output; QJsonObject keeps its keys sorted, so the key order in the text is not the
    // order written here.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// *design and *imageMode change only when the whole text reads, normalises and passes the limit
// check; on false, *error holds the first fault.
bool DesignFromJson(const QByteArray &json, DesignData *design, uint8_t *imageMode, QString *error,
                    const MachineDefaults &defaults, const CodePage &codePage)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Only syntax errors land here; the message gives Qt's description and the character offset.
    if (doc.isNull()) {
        *error
            = QStringLiteral("not JSON: %1 at character %2").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    Errors e;
    // doc.object() of a top-level array is an empty object, so In records no fault; the next check
    // reports it.
    In root(e, codePage, doc.object(), QString());
    if (!doc.isObject())
        e.Fail(QStringLiteral("(top level)"), QStringLiteral("expected an object"));
    // A missing format gives an empty string and fails just as a wrong one does.
    if (root.Take("format").toString() != kFormat)
        e.Fail(QStringLiteral("format"), QStringLiteral("expected \"%1\"").arg(kFormat));
    int32_t version = 0;
    root.I32("version", &version);
    // An absent version stays 0 and is refused here.
    if (!e.Failed() && version != kJsonVersion)
        e.Fail(QStringLiteral("version"), QStringLiteral("this program reads version %1").arg(kJsonVersion));

    DesignData d;
    // Reset gives every field a default, so any key or section left out keeps a new design's
    // value.
    d.Reset(defaults);
    // Reads one top-level section: an absent key or any earlier fault skips it, and a section that
    // is no object fails in In's constructor before its reader runs.
    auto section = [&](const char *key, auto read) {
        const QJsonValue v = root.Take(key);
        if (v.isUndefined() || e.Failed())
            return;
        In in(e, codePage, v, QString::fromLatin1(key));
        if (!e.Failed())
            read(in);
    };
    section("mainData", [&](In &in) { ReadMainData(in, &d.mainData); });
    // Without a course count the lapping of the first bar gives it.
    const QJsonValue givenMain = doc.object().value(QStringLiteral("mainData"));
    // Worked out from the raw JSON: a first bar with 8 chain links and no mainData.courses gives 8
    // courses. Without chain links, the link count of the lapping text is used, capped at
    // kMaxCourses; with neither, the default count stays.
    if (!givenMain.toObject().contains(QStringLiteral("courses"))) {
        const QJsonArray bars
            = doc.object().value(QStringLiteral("document")).toObject().value(QStringLiteral("bars")).toArray();
        const QJsonObject first = bars.isEmpty() ? QJsonObject() : bars.first().toObject();
        qsizetype links = first.value(QStringLiteral("chain")).toArray().size();
        if (links == 0 && first.value(QStringLiteral("lapping")).isString())
            links = static_cast<qsizetype>(
                ChainFromLineForm(first.value(QStringLiteral("lapping")).toString()).chain.size());
        if (links > 0)
            d.mainData.courses = static_cast<int32_t>(std::min<qsizetype>(links, kMaxCourses));
    }
    // A design given without bars gets the bars of a new design of its machine basics (when it is
    // normalised below).
    d.document = TexLayer();
    section("metaData", [&](In &in) { ReadMetaData(in, &d.metaData); });
    // Read after mainData and the course count above, since every bar is sized to
    // d.mainData.courses.
    section("document", [&](In &in) { ReadDocument(in, &d.document, d.mainData.courses); });
    section("guideBars", [&](In &in) { ReadGuideBars(in, &d.guideBars); });
    section("chart", [&](In &in) { ReadChart(in, &d.chart); });
    section("treatment", [&](In &in) { ReadTreatment(in, &d.treatment); });
    section("simulation", [&](In &in) { ReadSimulation(in, &d.simulation); });
    section("cost", [&](In &in) { ReadCost(in, &d.cost); });
    uint8_t mode = 0;
    // imageMode runs from 0 to 2; the decoded PNG must match the given width and height, so a size
    // left out (0 x 0) fails any real picture.
    section("picture", [&](In &in) {
        int32_t width = 0, height = 0;
        in.I32("width", &width);
        in.I32("height", &height);
        in.U8("imageMode", &mode, 2);
        in.Png("png", &d.picture);
        if (!e.Failed() && d.picture.size() != QSize(width, height))
            e.Fail(in.Path(QStringLiteral("png")), QStringLiteral("the picture is not width x height"));
        in.Finish();
    });
    // Taken first to test presence; Png takes the key again to read it.
    if (!root.Take("preview").isUndefined())
        root.Png("preview", &d.preview);
    root.Finish();
    // Checked after Finish, so an unknown key is reported ahead of a wrong preview size.
    if (!e.Failed() && !d.preview.isNull()
        && d.preview.size() != QSize(DesignFile::PreviewWidth, DesignFile::PreviewHeight))
        e.Fail(QStringLiteral("preview"), QStringLiteral("the preview is 80 x 100 pixels"));
    if (e.Failed()) {
        *error = e.Message();
        return false;
    }

    // A bar that does not say whether the chart repeats it takes the chart's repeat box; a bar that says
    // so decides its box.
    const QJsonArray givenBars
        = doc.object().value(QStringLiteral("document")).toObject().value(QStringLiteral("bars")).toArray();
    // Looks at the raw bar objects; at() past the end of the given array yields an undefined
    // value, so such a bar also takes the chart's box.
    for (int32_t i = 0; i < d.document.BarCount() && i < kMaxBars; ++i)
        if (!givenBars.at(i).toObject().contains(QStringLiteral("repeatInChart")))
            d.document.bars[static_cast<size_t>(i)].repeatInChart = d.chart.repeatChecks[static_cast<size_t>(i)];
    // The design is shaped as every design read is, and only then does the limit check refuse
    // values outside the limits, with its own message.
    NormaliseDesign(d);
    if (const std::optional<LimitFault> fault = DesignLimitFault(d)) {
        *error = fault->Message();
        return false;
    }
    *design = std::move(d);
    *imageMode = mode;
    return true;
}

} // namespace wc
