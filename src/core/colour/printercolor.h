#pragma once

#include "colour/tclrutil.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wc {

// The computed printer colour system. A colour is addressed by group g (0 to 72), sub-page s and
// lightness step n: groups 0 to 35 are hue pages of 36 lightness steps, group 36 the neutrals (7
// sub-pages of 36 steps), groups 37 to 72 light hue pages of 12 steps. A page number (1 to 1087) joins
// group and sub-page; a printer colour record keeps the page and the step.
class TPrinterColor
{
public:
    static constexpr int kGroups = 73;
    static constexpr int kNeutralGroup = 36;
    static constexpr int kPages = 1087;

    TPrinterColor();

    static int SubPageCount(int group);
    static int StepCount(int group);
    // Page of (group, sub-page); 0 for an address outside the system.
    static int PageOf(int group, int subPage);
    // Group and sub-page of a page; false for a page outside 1..1087.
    static bool GroupOfPage(int page, int *group, int *subPage);
    // Hue, lightness and saturation of (group, sub-page, step).
    static void ColorHLS(int group, int subPage, int step, double *hue, double *lightness, double *saturation);
    // Colour of (group, sub-page, step); black for an address outside the system.
    RGBQuad ColorAt(int group, int subPage, int step) const;
    // Colour of (page, step); false for a page or step outside the system.
    bool ColorOfPage(int page, int step, RGBQuad *rgb) const;

    // Set the current address and compute its hue, saturation and lightness.
    void SetCode(int group, int step, int subPage);
    void SetPage(int page);
    void SetNumber(int step);
    int GetPage() const { return PageOf(m_group, m_subPage); }
    int GetNumber() const { return m_step; }
    int Group() const { return m_group; }
    int SubPage() const { return m_subPage; }
    double Hue() const { return m_hue; }
    double Lightness() const { return m_lightness; }
    double Saturation() const { return m_saturation; }
    RGBQuad CurrentColor() const { return ColorAt(m_group, m_subPage, m_step); }

    // "g-s:n" (1-based) of a page and step; the text is left unchanged (false) for an unknown page or
    // step.
    static bool PN2Code(uint16_t page, uint8_t number, std::string *text);
    // A code "GG-SS:LL" with two-digit fields (01-03:07) -> 1-based group, sub-page and step.
    static bool SearchPrinterColor(const std::string &code, int *group, int *subPage, int *step);
    // Nearest printer colour (groups in order, then sub-pages, then steps): 0-based group, step and
    // sub-page.
    bool SearchRGB(uint8_t red, uint8_t green, uint8_t blue, int *group, int *step, int *subPage) const;

private:
    void ConvertHS();
    void ConvertL();
    static int Index(int group, int subPage, int step);

    int m_group = 0;
    int m_subPage = 0;
    int m_step = 0;
    double m_hue = kGreyHue;
    double m_lightness = 0;
    double m_saturation = 0;
    // Every colour of the system in search order, computed once.
    std::vector<RGBQuad> m_colors;
    std::array<int, kGroups> m_groupStart {};
};

} // namespace wc
