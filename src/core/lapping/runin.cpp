/*
 * Works out how many millimetres of yarn a guide bar uses per course, per rack and per yard of
 * fabric. RunInPerCourse compares each chain link with the next one, wrapping to the first. It
 * uses either a laid-in formula scaled by a value interpolated from a table built once, or a
 * yarn-geometry formula whose diameter depends on the formula type. The rack and yard values
 * average this over the chain, or use the stored run-in when course states exist.
 * MeanYarnOfThreading supplies denier and filaments, and DefaultRunInByFormula turns lengths into
 * whole-millimetre proposals.
 */
#include "lapping/runin.h"

#include "document/tex.h"
#include "document/texlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wc {

namespace {

using FactorTable = std::array<std::array<double, 33>, 33>;

// Base values by gauge (rows) and courses per centimetre (columns 3, 6, 8, ..., 32).
FactorTable BuildLaidInTable()
{
    FactorTable t {};
    const int columns[15] = {3, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32};
    const struct
    {
        int gauge;
        double v[15];
    } rows[] = {
        {6,
         {1.61, 6.45, 11.49, 17.89, 25.81, 35.16, 45.83, 58.06, 71.74, 86.68, 103.23, 121.22, 140.42, 161.29,
          183.51}},
        {8, {0.9, 3.65, 6.45, 10.11, 14.51, 19.8, 25.81, 32.72, 40.32, 48.86, 58.06, 68.23, 79.03, 90.82, 103.22}},
        {9, {0.72, 2.86, 5.12, 7.95, 11.49, 15.6, 20.43, 25.81, 31.81, 38.56, 45.83, 53.88, 62.41, 71.74, 81.49}},
        {12, {0.41, 1.61, 2.89, 4.49, 6.45, 8.76, 11.49, 14.52, 17.89, 21.72, 25.81, 30.25, 35.16, 40.32, 45.87}},
        {14, {0.29, 1.19, 2.1, 3.28, 4.75, 6.45, 8.48, 10.69, 13.18, 15.92, 18.92, 22.28, 25.81, 29.59, 33.7}},
        {16, {0.23, 0.9, 1.61, 2.53, 3.65, 4.93, 6.45, 8.18, 10.11, 12.18, 14.52, 17.06, 19.8, 22.66, 25.8}},
        {18, {0.18, 0.72, 1.28, 1.99, 2.86, 3.92, 5.12, 6.45, 7.95, 9.61, 11.49, 13.47, 15.6, 17.89, 20.38}},
        {20, {0.14, 0.58, 1.04, 1.61, 2.31, 3.17, 4.12, 5.24, 6.45, 7.78, 9.3, 10.89, 12.67, 14.52, 16.51}},
        {22, {0.12, 0.48, 0.85, 1.32, 1.93, 2.62, 3.42, 4.33, 5.34, 6.45, 7.67, 9, 10.43, 11.97, 13.64}},
        {28, {0.07, 0.29, 0.53, 0.83, 1.19, 1.61, 2.1, 2.66, 3.28, 4, 4.75, 5.57, 6.45, 7.4, 8.42}},
        {32, {0.06, 0.23, 0.41, 0.62, 0.9, 1.23, 1.61, 2.04, 2.53, 3.06, 3.65, 4.24, 4.93, 5.66, 6.45}},
    };
    // Only the listed gauges and the columns in `columns` are set here; every other cell of rows
    // 6..32 and columns 3..32 is derived below, and cells outside those ranges stay 0 and are kept
    // out of reach by the clamps in LaidInFactor.
    for (const auto &row : rows)
        for (int k = 0; k < 15; ++k)
            t[row.gauge][columns[k]] = row.v[k];
    // The fill order matters: later steps read cells that earlier steps filled.
    for (int r = 6; r <= 32; ++r)
        t[r][4] = (2 * t[r][3] + t[r][6]) / 3;
    for (int r = 6; r <= 32; ++r)
        for (int c = 5; c <= 31; c += 2)
            t[r][c] = (t[r][c - 1] + t[r][c + 1]) / 2;
    for (int c = 3; c <= 32; ++c) {
        // Rows 7, 10, 24, 26 and 30 are taken from given rows whose columns are all filled by now;
        // rows 10, 24 and 26 take two thirds from the nearer given row (9, 22 and 28).
        t[7][c] = (t[6][c] + t[8][c]) / 2;
        t[10][c] = (2 * t[9][c] + t[12][c]) / 3;
        t[24][c] = (2 * t[22][c] + t[28][c]) / 3;
        t[26][c] = (2 * t[28][c] + t[22][c]) / 3;
        t[30][c] = (t[28][c] + t[32][c]) / 2;
    }
    // The odd rows come last because they average rows filled in the step above, e.g. row 25 =
    // (row 24 + row 26) / 2.
    for (int r = 11; r <= 31; r += 2)
        for (int c = 3; c <= 32; ++c)
            t[r][c] = (t[r - 1][c] + t[r + 1][c]) / 2;
    return t;
}

const FactorTable &LaidInTable()
{
    static const FactorTable table = BuildLaidInTable();
    return table;
}

} // namespace

double LaidInFactor(int32_t gauge, double coursesPerCm)
{
    const FactorTable &t = LaidInTable();
    const int row = std::clamp(gauge, 6, 32);
    // Courses per centimetre are read in tenths and held to 3.0..32.0; a value that is not finite
    // counts as 3.0.
    const double scaled = std::isfinite(coursesPerCm) ? std::clamp(coursesPerCm * 10, 30.0, 320.0) : 30.0;
    const int k = static_cast<int>(std::trunc(scaled));
    const int column = k / 10;
    const int e = k % 10;
    if (e == 0)
        return t[row][column];
    // Example: 4.57 courses per cm gives k = 45, column 4 and e = 5, so the result lies halfway
    // between columns 4 and 5. At 32.0, e is 0, so column 33 is never read.
    return ((10 - e) * t[row][column] + e * t[row][column + 1]) / 10;
}

double RunInPerCourse(const Tex &bar, int32_t course, int32_t filament, int32_t formulaType, int32_t gauge,
                      double coursesPerCm, double denier)
{
    const auto n = static_cast<int64_t>(bar.chain.size());
    if (n == 0 || gauge <= 0 || !(coursesPerCm > 0) || !std::isfinite(coursesPerCm))
        return 0;
    // Course numbers wrap around the chain, negative ones too: with 4 links, course -1 reads link
    // 3, and the last link is followed by link 0.
    int64_t i = course % n;
    if (i < 0)
        i += n;
    const ChainLink &cur = bar.chain[static_cast<size_t>(i)];
    const ChainLink &next = bar.chain[static_cast<size_t>((i + 1) % n)];
    const double p = 10.0 / coursesPerCm;
    const double w = 25.4 / gauge;
    const double crossing = std::fabs(double(next.from) + next.to - cur.from - cur.to);
    // The needles crossed are half the change of from + to between this link and the next: 1-0
    // followed by 1-2 gives |3 - 1| = 2, so 1 needle.
    const double needles = std::trunc(crossing * 0.5 + 0.1);

    // A link whose positions are equal is treated as laid in. With no needle crossed it costs one
    // course length p. Otherwise the table value g is used: with 1 needle h is 0 and the result is
    // 13 / coursesPerCm, e.g. 1.3 at 10 courses per cm.
    if (cur.from == cur.to) {
        if (needles == 0)
            return p;
        const double g = LaidInFactor(gauge, coursesPerCm);
        const double h = needles - 1;
        return (std::sqrt(g * h * h + 1) + 0.3) * 1000 * 0.01 / coursesPerCm;
    }

    double d = 0;
    if (formulaType == 1) {
        if (filament <= 0)
            return 0;
        // Type 1 bases the diameter d on the filament count; type 2 and every other type use the
        // square root of the denier with different factors.
        d = 0.019 * std::sqrt(12.0 * filament - 3) / 3;
    } else {
        if (!(denier >= 0))
            return 0;
        d = (formulaType == 2 ? 0.0114 : 0.01371) * std::sqrt(denier);
    }
    return std::sqrt(p * p + w * w * needles * needles) + 2.05 * std::sqrt(p * p + 4 * d * d) + 7.28 * d;
}

double RunInPerRack(const Tex &bar, int32_t filament, int32_t gauge, int32_t formulaType, double coursesPerCm,
                    double denier)
{
    const auto n = static_cast<int32_t>(bar.chain.size());
    if (n == 0)
        return 0;
    double sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += RunInPerCourse(bar, i, filament, formulaType, gauge, coursesPerCm, denier);
    // Each link is taken exactly once (courses 0..n-1), so this is the mean per link scaled to a
    // rack.
    return sum / n * kCoursesPerRack;
}

double MeanStoredRunIn(const Tex &bar)
{
    if (bar.courseStates.empty())
        return 0;
    double sum = 0;
    for (const CourseState2 &state : bar.courseStates)
        sum += state.runIn;
    return sum / static_cast<double>(bar.courseStates.size());
}

double YarnLengthPerYard(const Tex &bar, int32_t filament, int32_t gauge, int32_t formulaType, double coursesPerCm,
                         double denier)
{
    // Stored course states take the place of the formula whenever there is at least one.
    const double rack = bar.courseStates.empty()
        ? RunInPerRack(bar, filament, gauge, formulaType, coursesPerCm, denier)
        : MeanStoredRunIn(bar);
    // rack / 480 is millimetres per course, and times courses per cm it gives millimetres per cm
    // of fabric. 91.44 cm make a yard and 0.001 turns millimetres into metres. Example: 480 mm per
    // rack at 10 courses per cm gives 0.9144.
    return coursesPerCm * (rack / kCoursesPerRack) * 91.44 * 0.001;
}

double YarnWeightPerYard(const Tex &bar, int32_t filament, int32_t gauge, int32_t ends, int32_t formulaType,
                         double coursesPerCm, double denier)
{
    // Denier is grams per 9000 metres, so metres times denier / 9000 gives grams, times the number
    // of ends.
    return denier * YarnLengthPerYard(bar, filament, gauge, formulaType, coursesPerCm, denier) * ends / 9000;
}

void MeanYarnOfThreading(const Tex &bar, const std::vector<Yarn> &yarns, double *denier, double *filament)
{
    double deniers = 0, filaments = 0;
    int runs = 0;
    for (const WaleState &run : bar.threading) {
        // Unthreaded runs and runs whose yarn index names no yarn are skipped, so they do not pull
        // the mean towards zero.
        if (!run.threaded || run.yarnIndex < 0 || run.yarnIndex >= static_cast<int32_t>(yarns.size()))
            continue;
        const Yarn &yarn = yarns[static_cast<size_t>(run.yarnIndex)];
        deniers += yarn.count;
        filaments += yarn.filaments;
        ++runs;
    }
    *denier = runs ? deniers / runs : 40.0;
    *filament = runs ? filaments / runs : 20.0;
}

std::optional<int32_t> RunInPerRackInteger(double millimetresPerCourse)
{
    const double perRack = millimetresPerCourse * kCoursesPerRack;
    if (!std::isfinite(perRack))
        return std::nullopt;
    // Clamped before the cast so the conversion to int32 stays defined; example: 1.3 mm per course
    // gives 624.
    return static_cast<int32_t>(std::trunc(std::clamp(perRack, -2147483648.0, 2147483647.0)));
}

std::vector<int32_t> DefaultRunInByFormula(const Tex &bar, const std::vector<Yarn> &yarns, int32_t courses,
                                           int32_t formulaType, int32_t gauge, double coursesPerCm)
{
    double denier = 0, filament = 0;
    MeanYarnOfThreading(bar, yarns, &denier, &filament);
    std::vector<int32_t> result;
    result.reserve(static_cast<size_t>(std::max(courses, 0)));
    // The filament mean is truncated here exactly as in RunInByFormula, so the report's per-course
    // lengths and these proposals agree.
    const auto meanFilament = static_cast<int32_t>(std::trunc(filament));
    for (int32_t i = 0; i < courses; ++i) {
        const double mm = RunInPerCourse(bar, i, meanFilament, formulaType, gauge, coursesPerCm, denier);
        // A course count of 0 or less gives an empty list; courses beyond the chain wrap inside
        // RunInPerCourse.
        result.push_back(RunInPerRackInteger(mm).value_or(0));
    }
    return result;
}

} // namespace wc
