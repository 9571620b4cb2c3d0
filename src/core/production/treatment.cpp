/*
 * Keeps the list of per-course treatment marks sized to the design's courses, and reads and writes
 * the treatment section. Write always stores the current layout: version 4, the method, the course
 * count and kMaxBars flags per course. Read accepts every older layout and starts from a reset
 * treatment, so anything an old file lacks keeps its default.
 */
#include "production/treatment.h"

#include "shell/binaryio.h"

#include <algorithm>

namespace wc {

void TTreatment::FitTo(int32_t courses)
{
    courseMarks.resize(static_cast<size_t>(std::max(courses, 0)), TreatmentMarks {});
}

bool TTreatment::Write(BinaryWriter &out) const
{
    out.I32(SectionVersion);
    out.I32(method);
    out.I32(static_cast<int32_t>(courseMarks.size()));
    for (const TreatmentMarks &marks : courseMarks)
        for (bool mark : marks)
            out.Flag(mark);
    return out.Ok();
}

bool TTreatment::Read(BinaryReader &in, int32_t fileVersion)
{
    Reset();
    // A stored method outside 0..2 reads as 0, no treatment.
    auto validMethod = [](int32_t m) { return m >= 0 && m <= 2 ? m : 0; };
    if (fileVersion > 99) {
        const int32_t v = in.I32();
        if (v > 0)
            method = validMethod(in.I32());
        if (v > 1) {
            // Section version 2 stored 4 bar flags per course, version 3 stored 5, and later
            // versions store kMaxBars.
            const int width = v == 2 ? 4 : (v == 3 ? 5 : kMaxBars);
            const int32_t n = in.I32();
            if (in.CheckCount(n, width)) {
                courseMarks.resize(static_cast<size_t>(n));
                for (TreatmentMarks &marks : courseMarks)
                    for (int b = 0; b < width; ++b)
                        marks[b] = in.Flag();
            }
        } else if (v == 1) {
            in.Skip(4);
        }
    } else if (fileVersion > 0) {
        method = validMethod(in.I32());
        in.Skip(4);
    }
    return in.Ok();
}

} // namespace wc
