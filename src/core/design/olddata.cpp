#include "design/olddata.h"

#include "shell/binaryio.h"

#include <algorithm>

namespace wc {

namespace {

// The highest material and property codes a yarn can hold (free text in materialText, propertyText).
constexpr uint8_t kLastMaterial = static_cast<uint8_t>(YarnMaterial::Other);
constexpr uint8_t kLastProperty = static_cast<uint8_t>(YarnProperty::Other);

// One old yarn entry: a yarn together with its composition values on one bar. The defaults stand for
// values an entry does not hold.
struct OldYarnEntry
{
    int32_t barIndex = 0;
    uint8_t material = static_cast<uint8_t>(YarnMaterial::None);
    double count = 40.0;
    int32_t filaments = 20;
    uint8_t property = static_cast<uint8_t>(YarnProperty::None);
    int32_t color = 0xFFFFFF;
    int32_t mmRack = 0;
    double metersPerYard = 0;
    int32_t total = 0;
    double gramsPerYard = 0;
    double ratio = 0;
};

// Reads one value over its default: a field beyond the end of the data keeps the default.
template<class T, class Read>
void ReadOver(BinaryReader &in, T *value, Read read)
{
    const T v = read();
    if (in.Ok())
        *value = v;
}

void ReadOldYarnEntry(BinaryReader &in, OldYarnEntry *e)
{
    ReadOver(in, &e->barIndex, [&] { return in.I32(); });
    ReadOver(in, &e->material, [&] { return in.U8(); });
    in.Skip(3);
    ReadOver(in, &e->count, [&] { return in.F64(); });
    ReadOver(in, &e->filaments, [&] { return in.I32(); });
    ReadOver(in, &e->property, [&] { return in.U8(); });
    in.Skip(3);
    ReadOver(in, &e->color, [&] { return in.I32(); });
    ReadOver(in, &e->mmRack, [&] { return in.I32(); });
    ReadOver(in, &e->metersPerYard, [&] { return in.F64(); });
    ReadOver(in, &e->total, [&] { return in.I32(); });
    in.Skip(4);
    ReadOver(in, &e->gramsPerYard, [&] { return in.F64(); });
    ReadOver(in, &e->ratio, [&] { return in.F64(); });
}

// The five values by which old threading names its yarn.
struct YarnKey
{
    int32_t color;
    double count;
    int32_t filaments;
    uint8_t material;
    uint8_t property;
};

Yarn YarnOf(const YarnKey &key)
{
    Yarn yarn;
    yarn.color = key.color;
    yarn.count = key.count;
    yarn.filaments = key.filaments;
    yarn.material = std::min(key.material, kLastMaterial);
    yarn.property = std::min(key.property, kLastProperty);
    return yarn;
}

// The first yarn with the key's values; a new yarn with exactly them is appended when there is none.
int32_t MatchOrAppendYarn(std::vector<Yarn> &yarns, const YarnKey &key)
{
    const Yarn wanted = YarnOf(key);
    for (size_t i = 0; i < yarns.size(); ++i) {
        const Yarn &y = yarns[i];
        if (y.color == wanted.color && y.count == wanted.count && y.filaments == wanted.filaments
            && y.material == wanted.material && y.property == wanted.property)
            return static_cast<int32_t>(i);
    }
    yarns.push_back(wanted);
    return static_cast<int32_t>(yarns.size() - 1);
}

// Turns a bar's old threading entries into runs of the document's yarns. False when an entry names
// more needles than any design can have.
bool ConvertOldThreading(Tex &bar, std::vector<Yarn> &yarns)
{
    bar.threading.clear();
    for (const OldWaleState2 &old : bar.oldThreading) {
        if (old.needleCount <= 0)
            continue;
        if (old.needleCount > kMaxCompleteNeedles)
            return false;
        const YarnKey key {old.color, old.denier, old.filament, static_cast<uint8_t>((old.kindWord >> 8) & 0xFF),
                           static_cast<uint8_t>(old.kindWord & 0xFF)};
        bar.threading.push_back(WaleState {MatchOrAppendYarn(yarns, key), old.needleCount, old.threaded, old.mark});
    }
    bar.oldThreading.clear();
    if (bar.threading.empty())
        bar.threading.push_back(WaleState {});
    return true;
}

} // namespace

bool ReadOldHeader(BinaryReader &in, OldHeader *h)
{
    ReadOver(in, &h->bars, [&] { return in.I32(); });
    ReadOver(in, &h->courses, [&] { return in.I32(); });
    ReadOver(in, &h->wpi, [&] { return in.I32(); });
    ReadOver(in, &h->cpc, [&] { return in.F64(); });
    ReadOver(in, &h->verticalRepeats, [&] { return in.I32(); });
    ReadOver(in, &h->horizontalRepeats, [&] { return in.I32(); });
    ReadOver(in, &h->backView, [&] { return in.U8(); });
    ReadOver(in, &h->fuzz, [&] { return in.I32(); });
    ReadOver(in, &h->gauge, [&] { return in.I32(); });
    ReadOver(in, &h->coursesPerCm, [&] { return in.F64(); });
    ReadOver(in, &h->width, [&] { return in.F64(); });
    ReadOver(in, &h->background, [&] { return in.I32(); });
    ReadOver(in, &h->zoom, [&] { return in.I32(); });
    return in.Ok();
}

bool ReadOldDocumentSection(BinaryReader &in, int32_t fileVersion, TexLayer *doc)
{
    doc->ClearLists();
    doc->completeNeedlesAuto = 1;
    const int32_t barCount = in.I32();
    const int32_t yarnCount = in.I32();
    bool ok = in.Ok() && barCount >= 0 && barCount <= kMaxBars
        && in.CheckCount(yarnCount, LegacyFile::OldYarnEntrySize);

    // Old entry i becomes yarn i, used by exactly one composition row.
    for (int32_t i = 0; ok && i < yarnCount; ++i) {
        OldYarnEntry e;
        ReadOldYarnEntry(in, &e);
        doc->yarns.push_back(YarnOf({e.color, e.count, e.filaments, e.material, e.property}));
        YarnUse use;
        use.yarnIndex = i;
        use.barIndex = e.barIndex;
        use.mmRack = e.mmRack;
        use.metersPerYard = e.metersPerYard;
        use.total = e.total;
        use.gramsPerYard = e.gramsPerYard;
        use.ratio = e.ratio;
        doc->yarnUses.push_back(use);
        ok = in.Ok();
    }

    for (int32_t b = 0; ok && b < barCount; ++b) {
        Tex bar;
        ok = bar.Read(in, fileVersion) && ConvertOldThreading(bar, doc->yarns);
        doc->bars.push_back(std::move(bar));
    }

    if (doc->yarns.empty())
        doc->yarns.emplace_back();
    // A threading too wide for a count keeps the construction value; the chart recomputes it.
    if (const auto needles = doc->AutomaticCompleteNeedles())
        doc->completeNeedles = *needles;
    return ok && in.Ok();
}

void ApplyOldHeader(const OldHeader &h, SimulationSettings *s)
{
    const uint8_t randomness = s->randomness;
    s->Reset();
    s->randomness = randomness;
    s->cpc = h.cpc;
    s->verticalRepeats = h.verticalRepeats;
    s->horizontalRepeats = h.horizontalRepeats;
    s->backView = h.backView;
    s->fuzz = h.fuzz;
    s->background = h.background;
    s->zoom = h.zoom;
    s->tenths = 0;
    // A wpi of 0 gives no width: the fabric keeps the default width and wpi.
    if (h.wpi > 0) {
        s->wpi = h.wpi;
        s->fabricWidth = h.gauge * h.width / h.wpi;
    }
}

bool ReadLegacyDesign(BinaryReader &in, int32_t fileVersion, DesignData *d, const MachineDefaults &defaults)
{
    OldHeader header;
    bool ok = ReadOldHeader(in, &header);
    if (ok && fileVersion >= LegacyFile::FirstWithMetaData)
        ok = d->metaData.Read(in);
    ok = ok && ReadOldDocumentSection(in, fileVersion, &d->document);
    ok = ok && d->treatment.Read(in, fileVersion);
    ok = ok && ReadImageSection(in, &d->picture, fileVersion);
    d->preview = MakePreview(d->picture);

    // The header holds the machine basics; the project texts start empty.
    const std::string filePath = d->mainData.filePath;
    d->mainData.Reset(defaults);
    d->mainData.filePath = filePath;
    d->mainData.bars = header.bars;
    d->mainData.courses = header.courses;
    d->mainData.gauge = header.gauge;
    d->mainData.coursesPerCm = header.coursesPerCm;
    d->mainData.width = header.width;
    ApplyOldHeader(header, &d->simulation);
    return ok;
}

} // namespace wc
