/*
 * Models the printer colour system as groups of sub-pages, each sub-page holding a run of steps.
 * Every colour is computed by ColorHLS rather than stored. The constructor precomputes all RGB
 * values into one flat vector in group, sub-page, step order, with m_groupStart holding each
 * group's offset, and ColorAt and SearchRGB walk that same order. Page numbers run across
 * sub-pages of all groups, with the neutral group's seven pages between the hue groups. SetCode
 * keeps the current group, sub-page and step together with their HLS, and SetPage and SetNumber
 * change one part of that selection through it.
 */
#include "colour/printercolor.h"

#include <cstdio>

namespace wc {

namespace {

// Reads s[at] and s[at + 1] without a length check; SearchPrinterColor first ensures the string
// has 8 characters. On a non-digit the value is left untouched.
bool TwoDigits(const std::string &s, size_t at, int *value)
{
    const char a = s[at];
    const char b = s[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return false;
    *value = (a - '0') * 10 + (b - '0');
    return true;
}

} // namespace

TPrinterColor::TPrinterColor()
{
    int start = 0;
    for (int g = 0; g < kGroups; ++g) {
        // A group of 15 sub-pages with 36 steps spans 540 colours, so the next group starts 540
        // further on.
        m_groupStart[size_t(g)] = start;
        start += SubPageCount(g) * StepCount(g);
    }
    // Reserving the final size up front means the filling loops never reallocate.
    m_colors.reserve(size_t(start));
    for (int g = 0; g < kGroups; ++g) {
        for (int s = 0; s < SubPageCount(g); ++s) {
            for (int n = 0; n < StepCount(g); ++n) {
                double h, l, sat;
                ColorHLS(g, s, n, &h, &l, &sat);
                m_colors.push_back(HLS2RGBQUAD(h, l, sat));
            }
        }
    }
    // Starts on the first colour of group 0 and computes its hue, lightness and saturation.
    SetCode(0, 0, 0);
}

int TPrinterColor::SubPageCount(int group)
{
    if (group < 0 || group >= kGroups)
        return 0;
    return group == kNeutralGroup ? 7 : 15;
}

int TPrinterColor::StepCount(int group)
{
    if (group < 0 || group >= kGroups)
        return 0;
    return group <= kNeutralGroup ? 36 : 12;
}

int TPrinterColor::PageOf(int group, int subPage)
{
    if (subPage < 0 || subPage >= SubPageCount(group))
        return 0;
    // Group 2, sub-page 4 gives page 15 × 2 + 4 + 1 = 35. The neutral group takes pages 541 to
    // 547, and group 37 starts at page 548.
    if (group < kNeutralGroup)
        return 15 * group + subPage + 1;
    if (group == kNeutralGroup)
        return 541 + subPage;
    return 548 + 15 * (group - 37) + subPage;
}

bool TPrinterColor::GroupOfPage(int page, int *group, int *subPage)
{
    if (page < 1 || page > kPages)
        return false;
    // This is the inverse of PageOf. Page 35 gives group 2, sub-page 4. Page 548 passes 546 and
    // gives group 37, sub-page 0. Pages 541 to 547 fall to the neutral branch.
    if (page - 1 < 540) {
        *group = (page - 1) / 15;
        *subPage = (page - 1) % 15;
    } else if (page - 1 > 546) {
        *group = (page - 548) / 15 + 37;
        *subPage = (page - 548) % 15;
    } else {
        *group = kNeutralGroup;
        *subPage = page - 541;
    }
    return true;
}

void TPrinterColor::ColorHLS(int group, int subPage, int step, double *hue, double *lightness, double *saturation)
{
    if (group == kNeutralGroup) {
        // Sub-page 0 is grey with no saturation. Sub-pages 1 to 6 take hues 0, 60, … 300 at
        // saturation 0.05. Lightness runs from 0.025 at step 0 to 0.875 at step 35.
        if (subPage == 0) {
            *hue = kGreyHue;
            *saturation = 0.0;
        } else {
            *hue = (subPage - 1) * 60.0;
            *saturation = 0.05;
        }
        *lightness = step * 0.85 / 35.0 + 0.025;
        return;
    }
    // b numbers the sub-pages across the hue groups, so b = 270 gives hue 180°. Saturation falls
    // from 1.0 at sub-page 0 to 0.15 at sub-page 14. Lightness spans 0 to 1 before the neutral
    // group, and 0.7 to 0.975 over the 12 steps after it.
    const int b = group < kNeutralGroup ? 15 * group + subPage : 15 * (group - 37) + subPage;
    *hue = b / 540.0 * 360.0;
    *saturation = 1.0 - subPage * 0.85 / 14.0;
    *lightness = group < kNeutralGroup ? step / 35.0 : step * 0.3 / 12.0 + 0.7;
}

int TPrinterColor::Index(int group, int subPage, int step)
{
    if (group < 0 || group >= kGroups || subPage < 0 || subPage >= SubPageCount(group) || step < 0
        || step >= StepCount(group))
        return -1;
    // The offset within the group: sub-page 2, step 5 of a 36-step group gives 77.
    return subPage * StepCount(group) + step;
}

RGBQuad TPrinterColor::ColorAt(int group, int subPage, int step) const
{
    const int i = Index(group, subPage, step);
    // Out-of-range arguments give a default RGBQuad rather than failing.
    if (i < 0)
        return RGBQuad {};
    return m_colors[size_t(m_groupStart[size_t(group)] + i)];
}

bool TPrinterColor::ColorOfPage(int page, int step, RGBQuad *rgb) const
{
    int g, s;
    // The step is checked against the step count of the page's own group.
    if (!GroupOfPage(page, &g, &s) || step < 0 || step >= StepCount(g))
        return false;
    *rgb = ColorAt(g, s, step);
    return true;
}

void TPrinterColor::SetCode(int group, int step, int subPage)
{
    // An out-of-range group changes nothing. An out-of-range sub-page or step is clamped instead.
    if (group < 0 || group >= kGroups)
        return;
    m_group = group;
    m_subPage = subPage < 0 ? 0 : (subPage >= SubPageCount(group) ? SubPageCount(group) - 1 : subPage);
    m_step = step < 0 ? 0 : (step >= StepCount(group) ? StepCount(group) - 1 : step);
    // Each of the two calls recomputes all of HLS and keeps only its own part.
    ConvertHS();
    ConvertL();
}

void TPrinterColor::SetPage(int page)
{
    int g, s;
    // The current step is kept, clamped to the new group: step 20 on a 12-step group becomes 11.
    if (GroupOfPage(page, &g, &s))
        SetCode(g, m_step, s);
}

void TPrinterColor::SetNumber(int step)
{
    SetCode(m_group, step, m_subPage);
}

void TPrinterColor::ConvertHS()
{
    double l;
    ColorHLS(m_group, m_subPage, m_step, &m_hue, &l, &m_saturation);
}

void TPrinterColor::ConvertL()
{
    double h, s;
    ColorHLS(m_group, m_subPage, m_step, &h, &m_lightness, &s);
}

bool TPrinterColor::PN2Code(uint16_t page, uint8_t number, std::string *text)
{
    int g, s;
    if (!GroupOfPage(page, &g, &s) || number >= StepCount(g))
        return false;
    char buffer[32];
    // Numbers are one-based and unpadded: page 35, number 6 gives "3-5:7", not the "03-05:07" form
    // the search parses.
    std::snprintf(buffer, sizeof buffer, "%d-%d:%d", g + 1, s + 1, number + 1);
    *text = buffer;
    return true;
}

bool TPrinterColor::SearchPrinterColor(const std::string &code, int *group, int *subPage, int *step)
{
    // A code field still holding the blanks of its edit mask is no code.
    if (code.size() >= 8 && code[6] == ' ' && code[7] == ' ')
        return false;
    // Only the exact form "GG-SS:LL" is accepted.
    if (code.size() != 8 || code[2] != '-' || code[5] != ':')
        return false;
    int gg, ss, ll;
    if (!TwoDigits(code, 0, &gg) || !TwoDigits(code, 3, &ss) || !TwoDigits(code, 6, &ll))
        return false;
    // Results stay one-based, so "01-03:07" yields 1, 3 and 7. The ranges below are checked
    // against the zero-based group gg − 1.
    if (gg < 1 || gg > kGroups)
        return false;
    if (ss < 1 || ss > SubPageCount(gg - 1) || ll < 1 || ll > StepCount(gg - 1))
        return false;
    *group = gg;
    *subPage = ss;
    *step = ll;
    return true;
}

bool TPrinterColor::SearchRGB(uint8_t red, uint8_t green, uint8_t blue, int *group, int *step, int *subPage) const
{
    TSearchColor search(red, green, blue);
    bool found = false;
    // i walks m_colors in the same order the constructor filled it, so it stays aligned with g, s
    // and n.
    size_t i = 0;
    for (int g = 0; g < kGroups; ++g) {
        for (int s = 0; s < SubPageCount(g); ++s) {
            for (int n = 0; n < StepCount(g); ++n, ++i) {
                const RGBQuad &c = m_colors[i];
                const int result = search.Search(c.red, c.green, c.blue);
                // A result of 0 skips the colour. Any other result records it, and a later nonzero
                // result replaces it. A result of 2 ends the search at once.
                if (result == 0)
                    continue;
                *group = g;
                *subPage = s;
                *step = n;
                found = true;
                if (result == 2)
                    return true;
            }
        }
    }
    return found;
}

} // namespace wc
