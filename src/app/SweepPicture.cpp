/*
 * Charts how each figure changes between groups of result lines that were played with different
 * tunable values. PlanSweepPicture takes the first group as the base, compares the others with it
 * and settles every panel's marks, value range and pixel positions; DrawSweepChart then only
 * paints that plan. Both sides meet in SweepPanel::Y, which needs the panel's range and edges
 * filled in first. The 58 and 30 pixel insets of the plot inside its panel are written in both the
 * planning and the drawing code and must change together.
 */
#include "app/SweepPicture.hpp"

#include "app/Compare.hpp"
#include "platform/render/UiFont.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>

namespace dz::app {

namespace {

// The panel sizes are the pitch of the grid; the white box drawn for a panel is 8 pixels smaller
// each way, which leaves the gap between neighbours.
constexpr int kMargin = 20;
constexpr int kTitleHeight = 64;
constexpr int kColumns = 4;
constexpr int kPanelWidth = 290;
constexpr int kPanelHeight = 230;
constexpr Rgb kBackground{245, 245, 240};
constexpr Rgb kPanelFill{255, 255, 255};
constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kGrid{225, 225, 222};
constexpr Rgb kFrame{190, 190, 185};

// Default stream formatting keeps six significant digits: 0.5 stays "0.5", 1234567 becomes
// "1.23457e+06", and values that differ only beyond that get the same label.
std::string Shortest(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Fixed(double v, int decimals)
{
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << v;
    return s.str();
}

// An empty result keeps a name the group lacks apart from one set to 0.
std::optional<double> ValueOf(const LineGroup& group, const std::string& name)
{
    for (const auto& [n, v] : group.set) {
        if (n == name) {
            return v;
        }
    }
    return std::nullopt;
}

// The names whose value differs between the combinations (a name some lack counts as differing).
std::vector<std::string> SweptNames(const std::vector<LineGroup>& groups)
{
    // Names are kept in the order first met, which fixes the order of the axis text and of the
    // values in each column label.
    std::vector<std::string> names;
    for (const LineGroup& g : groups) {
        for (const auto& [name, value] : g.set) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    std::vector<std::string> swept;
    for (const std::string& name : names) {
        // Optionals are compared, so two groups that both lack the name agree, while a lacking
        // group differs from one with a value.
        std::optional<double> first = ValueOf(groups[0], name);
        bool differs =
            std::any_of(groups.begin(), groups.end(), [&](const LineGroup& g) { return ValueOf(g, name) != first; });
        if (differs) {
            swept.push_back(name);
        }
    }
    return swept;
}

// Lists the group's values in the order of swept, with "-" for a name it lacks: "0.5, -". When
// nothing is swept, the group's own label has to tell the columns apart.
std::string ColumnLabel(const LineGroup& group, const std::vector<std::string>& swept)
{
    if (swept.empty()) {
        return group.label.empty() ? std::string("no set") : group.label;
    }
    std::string label;
    for (const std::string& name : swept) {
        if (!label.empty()) {
            label += ", ";
        }
        std::optional<double> v = ValueOf(group, name);
        label += v ? Shortest(*v) : std::string("-");
    }
    return label;
}

// Text drawn into the picture, each pixel covered as much as the font's atlas covers it.
class Writer {
  public:
    // The font may fail to load; Width then gives 0 and Write draws nothing, so the chart still
    // comes out, without text.
    explicit Writer(RgbImage& image) : image_(image), font_(UiFont::Load(UiFont::kDefaultFile)) {}

    int Width(const std::string& text, float height) const
    {
        // Rounded up, so the tests for whether a label fits do not underestimate it.
        return font_ ? static_cast<int>(std::ceil(font_->Measure(text, height))) : 0;
    }

    // Baseline at y; align 0 from x, 1 centred on x, 2 ending at x.
    void Write(const std::string& text, int x, int y, float height, Rgb colour, int align = 0)
    {
        if (!font_) {
            return;
        }
        // For x = 100 and a text 30 wide, the start is 100, 85 or 70 for align 0, 1 or 2.
        float start =
            static_cast<float>(x) - (align == 0 ? 0.0f : font_->Measure(text, height) / (align == 1 ? 2.0f : 1.0f));
        glyphs_.clear();
        font_->Layout(text, height, {start, static_cast<float>(y)}, glyphs_);
        const std::vector<unsigned char>& atlas = font_->Atlas();
        const float size = UiFont::kAtlasSize;
        for (const GlyphQuad& q : glyphs_) {
            // Atlas texels per picture pixel: a glyph 20 texels wide drawn 10 pixels wide gives du
            // = 2, so each pixel averages two texels across.
            float du = (q.uvMax.x - q.uvMin.x) * size / (q.max.x - q.min.x);
            float dv = (q.uvMax.y - q.uvMin.y) * size / (q.max.y - q.min.y);
            // Floor and ceil take in the pixels the glyph covers only in part at its edges.
            for (int py = static_cast<int>(std::floor(q.min.y)); py < static_cast<int>(std::ceil(q.max.y)); ++py) {
                for (int px = static_cast<int>(std::floor(q.min.x)); px < static_cast<int>(std::ceil(q.max.x)); ++px) {
                    // The glyph's texels under the pixel, each by how much of it the pixel covers; what lies
                    // beyond the glyph's own rectangle of the atlas (its neighbours) is empty.
                    float u0 = q.uvMin.x * size + (static_cast<float>(px) - q.min.x) * du;
                    float v0 = q.uvMin.y * size + (static_cast<float>(py) - q.min.y) * dv;
                    int iu0 =
                        std::max(static_cast<int>(std::lround(q.uvMin.x * size)), static_cast<int>(std::floor(u0)));
                    int iv0 =
                        std::max(static_cast<int>(std::lround(q.uvMin.y * size)), static_cast<int>(std::floor(v0)));
                    int iu1 =
                        std::min(static_cast<int>(std::lround(q.uvMax.x * size)), static_cast<int>(std::ceil(u0 + du)));
                    int iv1 =
                        std::min(static_cast<int>(std::lround(q.uvMax.y * size)), static_cast<int>(std::ceil(v0 + dv)));
                    // A second clamp, to the atlas itself, keeps the index below inside the array.
                    iu0 = std::max(iu0, 0);
                    iv0 = std::max(iv0, 0);
                    iu1 = std::min(iu1, UiFont::kAtlasSize);
                    iv1 = std::min(iv1, UiFont::kAtlasSize);
                    float sum = 0.0f;
                    for (int v = iv0; v < iv1; ++v) {
                        // The overlap of the pixel with this texel row. A pixel spanning 3.5 to
                        // 5.5 weighs row 3 by 0.5, row 4 by 1 and row 5 by 0.5; columns work the
                        // same way.
                        float wv = std::min(v0 + dv, static_cast<float>(v + 1)) - std::max(v0, static_cast<float>(v));
                        for (int u = iu0; u < iu1; ++u) {
                            float wu =
                                std::min(u0 + du, static_cast<float>(u + 1)) - std::max(u0, static_cast<float>(u));
                            sum += std::max(0.0f, wu) * std::max(0.0f, wv) *
                                   static_cast<float>(atlas[static_cast<std::size_t>(v) * UiFont::kAtlasSize +
                                                            static_cast<std::size_t>(u)]);
                        }
                    }
                    // Dividing by a full texel (255) times the pixel's area in texels turns the
                    // sum into a coverage from 0 to about 1.
                    float a = du > 0.0f && dv > 0.0f ? sum / (255.0f * du * dv) : 0.0f;
                    // Text running past the picture's edge is cut off here rather than written
                    // outside it.
                    if (a <= 0.0f || !image_.Contains(px, py)) {
                        continue;
                    }
                    Rgb under = image_.At(px, py);
                    // Blends towards the ink by coverage: from 255 to 40 at 0.5 gives 148. The cap
                    // at 1 stops a rounding excess from overshooting the ink colour.
                    auto mix = [a](std::uint8_t from, std::uint8_t to) {
                        return static_cast<std::uint8_t>(
                            std::lround(static_cast<float>(from) + static_cast<float>(to - from) * std::min(a, 1.0f)));
                    };
                    image_.Set(px, py, Rgb{mix(under.r, colour.r), mix(under.g, colour.g), mix(under.b, colour.b)});
                }
            }
        }
    }

  private:
    // Held by reference, so the image must outlive the Writer.
    RgbImage& image_;
    std::unique_ptr<UiFont> font_;
    std::vector<GlyphQuad> glyphs_;
};

// The far edges are exclusive, hence the + 1: half = 3 gives a 7 pixel square centred on (x, y).
void Square(RgbImage& image, int x, int y, int half, Rgb colour)
{
    image.FillRect(x - half, y - half, x + half + 1, y + half + 1, colour);
}

// Paints from back to front: box, grid, frame, dashed base line, labels, then marks, so that the
// data ends up on top.
void DrawPanel(RgbImage& image, Writer& text, const SweepPanel& panel, const std::string& axis, bool numeric)
{
    // Steps back from the plot's corner to the panel's, undoing the insets PlanSweepPicture added.
    const int outerLeft = panel.left - 58;
    const int outerTop = panel.top - 30;
    image.FillRect(outerLeft, outerTop, outerLeft + kPanelWidth - 8, outerTop + kPanelHeight - 8, kPanelFill);
    text.Write(panel.figure, outerLeft + 8, outerTop + 19, 15.0f, kInk);
    // Four steps of the value up the side, with faint lines across.
    double span = panel.highest - panel.lowest;
    // A quarter of a span under 2 is less than 0.5, so steps such as 0.25 need the second decimal.
    int decimals = span < 2.0 ? 2 : 1;
    for (int k = 0; k <= 4; ++k) {
        double v = panel.lowest + span * k / 4.0;
        int y = panel.Y(v);
        image.FillRect(panel.left, y, panel.right, y + 1, kGrid);
        text.Write(Fixed(v, decimals), panel.left - 5, y + 4, 11.0f, kInk, 2);
    }
    image.FillRect(panel.left - 1, panel.top, panel.left, panel.bottom + 1, kFrame);
    image.FillRect(panel.left - 1, panel.bottom, panel.right, panel.bottom + 1, kFrame);
    const SweepMark* base = nullptr;
    for (const SweepMark& m : panel.marks) {
        if (m.base) {
            base = &m;
        }
    }
    // The base's value, dashed across, so that each bar shows whether it reaches it.
    if (base != nullptr && base->value) {
        int y = panel.Y(*base->value);
        // Dashes of 6 pixels with gaps of 4; the last is cut at the plot's right edge.
        for (int x = panel.left; x < panel.right; x += 10) {
            image.FillRect(x, y, std::min(x + 6, panel.right), y + 1, kSweepBaseLine);
        }
    }
    // The labels along the bottom, every other one a row lower where they would run into each other.
    int widest = 0;
    for (const SweepMark& m : panel.marks) {
        widest = std::max(widest, text.Width(m.label, 11.0f));
    }
    // Starts at the full plot width, so a panel with a single mark is measured against the whole
    // plot.
    int narrowest = panel.right - panel.left;
    for (std::size_t i = 1; i < panel.marks.size(); ++i) {
        narrowest = std::min(narrowest, std::abs(panel.marks[i].x - panel.marks[i - 1].x));
    }
    // Labels are centred on their marks, so neighbours need the widest label plus 4 pixels between
    // centres: labels 40 wide on marks 42 apart are staggered.
    bool stagger = widest + 4 > narrowest;
    if (numeric) {
        // On a number line the marks keep the combinations' order, which need not run left to
        // right (a sweep of 5,1,3). Sorting pointers by x finds the true neighbours and makes the
        // lowered labels alternate as seen, without reordering the panel's marks.
        std::vector<const SweepMark*> byX;
        for (const SweepMark& m : panel.marks) {
            byX.push_back(&m);
        }
        std::sort(byX.begin(), byX.end(), [](const SweepMark* a, const SweepMark* b) { return a->x < b->x; });
        narrowest = panel.right - panel.left;
        for (std::size_t i = 1; i < byX.size(); ++i) {
            narrowest = std::min(narrowest, byX[i]->x - byX[i - 1]->x);
        }
        stagger = widest + 4 > narrowest;
        for (std::size_t i = 0; i < byX.size(); ++i) {
            const SweepMark& m = *byX[i];
            image.FillRect(m.x, panel.bottom, m.x + 1, panel.bottom + 4, kFrame);
            text.Write(m.label, m.x, panel.bottom + 16 + (stagger && i % 2 == 1 ? 13 : 0), 11.0f,
                       m.base ? kSweepBase : kInk, 1);
        }
    } else {
        for (std::size_t i = 0; i < panel.marks.size(); ++i) {
            const SweepMark& m = panel.marks[i];
            image.FillRect(m.x, panel.bottom, m.x + 1, panel.bottom + 4, kFrame);
            text.Write(m.label, m.x, panel.bottom + 16 + (stagger && i % 2 == 1 ? 13 : 0), 11.0f,
                       m.base ? kSweepBase : kInk, 1);
        }
    }
    // The swept names under the columns where they fit; the title names them anyway.
    if (text.Width(axis, 11.0f) <= panel.right - panel.left) {
        // 44 pixels down clears the lower row of staggered labels, whose baseline is at 16 + 13 =
        // 29.
        text.Write(axis, (panel.left + panel.right) / 2, panel.bottom + 44, 11.0f, kFrame, 1);
    }
    for (const SweepMark& m : panel.marks) {
        // A combination without a value keeps its label but gets no point.
        if (!m.value) {
            continue;
        }
        // The base has no bar, since the other marks' intervals are measured against it.
        if (m.base) {
            Square(image, m.x, panel.Y(*m.value), 4, kSweepBase);
            continue;
        }
        Rgb colour = m.clear ? kSweepClear : kSweepInterval;
        // The bar needs both ends. The higher value has the smaller y, so it gives the top; the
        // stem is 3 pixels wide and the caps 11.
        if (m.low && m.high) {
            int top = panel.Y(*m.high);
            int bottom = panel.Y(*m.low);
            image.FillRect(m.x - 1, top, m.x + 2, bottom + 1, colour);
            image.FillRect(m.x - 5, top - 1, m.x + 6, top + 1, colour);
            image.FillRect(m.x - 5, bottom, m.x + 6, bottom + 2, colour);
        }
        Square(image, m.x, panel.Y(*m.value), 3, colour);
    }
}

} // namespace

// Pixel rows grow downwards, so highest lands on top and lowest on bottom. With a range of 0 to
// 10, top 94 and bottom 238, the value 2.5 gives 238 - 36 = 202. Values outside the range stick to
// the nearer edge.
int SweepPanel::Y(double value) const
{
    double span = highest - lowest;
    double t = span > 0.0 ? (value - lowest) / span : 0.5;
    // An infinite or NaN result is put at mid-height, because a NaN would pass through clamp and
    // has no integer to round to.
    if (!std::isfinite(t)) {
        t = 0.5;
    }
    return bottom - static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (bottom - top)));
}

std::optional<SweepChart> PlanSweepPicture(const std::vector<std::string>& lines)
{
    std::vector<LineGroup> groups = GroupBySet(lines);
    // With fewer than two groups there is nothing to compare with the base, and changes[0] below
    // would not exist.
    if (groups.size() < 2) {
        return std::nullopt;
    }
    std::vector<std::string> swept = SweptNames(groups);
    SweepChart chart;
    // A number line needs exactly one swept name that every group sets; a group without it would
    // have no place on the line. The size test comes first because it makes swept[0] valid.
    chart.numeric = swept.size() == 1 && std::all_of(groups.begin(), groups.end(), [&](const LineGroup& g) {
                        return ValueOf(g, swept[0]).has_value();
                    });
    for (const std::string& name : swept) {
        chart.axis += (chart.axis.empty() ? "" : ", ") + name;
    }
    if (chart.axis.empty()) {
        chart.axis = "set";
    }
    std::vector<std::vector<FigureChange>> changes;
    // The base has no entry of its own, so group g is found at changes[g - 1].
    for (std::size_t g = 1; g < groups.size(); ++g) {
        changes.push_back(CompareFigures(groups[0].lines, groups[g].lines));
    }
    std::vector<std::vector<std::vector<SeedValue>>> values;
    values.reserve(groups.size());
    for (const LineGroup& g : groups) {
        values.push_back(FigureValues(g.lines));
    }
    const std::vector<std::string>& names = FigureNames();
    // The index f is shared: the lists from CompareFigures and FigureValues are read in the order
    // of FigureNames.
    for (std::size_t f = 0; f < names.size(); ++f) {
        bool any = false;
        bool nonZero = false;
        for (const auto& groupValues : values) {
            for (const SeedValue& v : groupValues[f]) {
                any = true;
                nonZero = nonZero || v.value != 0.0;
            }
        }
        // A death cause no match met says nothing about the values.
        if (!any || (names[f].rfind("death ", 0) == 0 && !nonZero)) {
            // Skipped figures leave no gap in the grid, so a panel's index is not its figure's
            // index from here on.
            continue;
        }
        SweepPanel panel;
        panel.figure = names[f];
        std::optional<double> baseValue = changes[0][f].a;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            SweepMark mark;
            mark.label = ColumnLabel(groups[g], swept);
            mark.base = g == 0;
            if (g == 0) {
                mark.value = baseValue;
            } else {
                const FigureChange& c = changes[g - 1][f];
                // The point is the base plus the paired change, to agree with the interval: base
                // 10 and change -1.5 give 8.5, even if the group's own value b differs. Without a
                // change, b is the best there is.
                if (c.a && c.change) {
                    mark.value = *c.a + *c.change;
                } else {
                    mark.value = c.b;
                }
                // The interval is one of the change, so it is shifted by the base: -2.5 to -0.5
                // around a base of 10 becomes 7.5 to 9.5.
                if (c.a && c.low && c.high) {
                    mark.low = *c.a + *c.low;
                    mark.high = *c.a + *c.high;
                }
                mark.clear = c.clear;
            }
            // One mark per group in group order, with or without a value; the column code below
            // relies on marks[g] belonging to groups[g].
            panel.marks.push_back(mark);
        }
        chart.panels.push_back(std::move(panel));
    }
    // Rounds up, with one row at least: 5 panels take 2 rows, for a picture 1200 wide and 64 + 460
    // + 20 = 544 high.
    int rows = std::max<int>(1, static_cast<int>((chart.panels.size() + kColumns - 1) / kColumns));
    chart.width = 2 * kMargin + kColumns * kPanelWidth;
    chart.height = kTitleHeight + rows * kPanelHeight + kMargin;
    for (std::size_t p = 0; p < chart.panels.size(); ++p) {
        SweepPanel& panel = chart.panels[p];
        int outerLeft = kMargin + static_cast<int>(p % kColumns) * kPanelWidth;
        int outerTop = kTitleHeight + static_cast<int>(p / kColumns) * kPanelHeight;
        panel.left = outerLeft + 58;
        panel.top = outerTop + 30;
        panel.right = outerLeft + kPanelWidth - 22;
        panel.bottom = outerTop + kPanelHeight - 56;
        double lo = 0.0;
        double hi = 0.0;
        // Marks that no value has been seen yet, so the starting zeros do not pull the range
        // towards 0.
        bool first = true;
        for (const SweepMark& m : panel.marks) {
            // Interval ends count too, so that whole bars fit in the plot.
            for (const std::optional<double>& v : {m.value, m.low, m.high}) {
                if (v && std::isfinite(*v)) {
                    lo = first ? *v : std::min(lo, *v);
                    hi = first ? *v : std::max(hi, *v);
                    first = false;
                }
            }
        }
        double span = hi - lo;
        // A flat panel still needs a range: with every value at 50 the span becomes 5, from 47.5
        // to 52.5, and the points sit mid-height. Otherwise 8 % is added at each end, so 10 to 20
        // becomes 9.2 to 20.8.
        if (span < 1e-9) {
            span = std::max(1.0, std::abs(hi) * 0.1);
            lo -= span / 2.0;
            hi += span / 2.0;
        } else {
            lo -= span * 0.08;
            hi += span * 0.08;
        }
        panel.lowest = lo;
        panel.highest = hi;
        // The columns: along a number line for one swept name, otherwise evenly in the combinations' order.
        const int pad = 18;
        int width = panel.right - panel.left;
        double vmin = 0.0;
        double vmax = 0.0;
        if (chart.numeric) {
            for (std::size_t g = 0; g < groups.size(); ++g) {
                double v = *ValueOf(groups[g], swept[0]);
                vmin = g == 0 ? v : std::min(vmin, v);
                vmax = g == 0 ? v : std::max(vmax, v);
            }
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (chart.numeric && vmax > vmin) {
                double t = (*ValueOf(groups[g], swept[0]) - vmin) / (vmax - vmin);
                // The plot is 210 wide and the padding leaves 174: for values 1, 2 and 5, the 2
                // lies a quarter along, at left + 18 + 44.
                panel.marks[g].x = panel.left + pad + static_cast<int>(std::lround(t * (width - 2 * pad)));
            } else {
                // The centres of equal slots: three groups in 210 pixels stand at 35, 105 and 175.
                panel.marks[g].x = panel.left + static_cast<int>((2 * static_cast<int>(g) + 1) * width /
                                                                 (2 * static_cast<int>(groups.size())));
            }
        }
    }
    return chart;
}

RgbImage DrawSweepChart(const SweepChart& chart)
{
    RgbImage image(std::max(1, chart.width), std::max(1, chart.height), kBackground);
    Writer text(image);
    // The plan puts the base first in each panel, so the first mark's label names it.
    std::string base = !chart.panels.empty() && !chart.panels[0].marks.empty() ? chart.panels[0].marks[0].label : "";
    text.Write("Each figure against " + chart.axis + " (base " + base + ")", kMargin, 28, 18.0f, kInk);
    text.Write("point: the value   bar: its 95 % interval against the base, paired by seed   dashed line: the base's "
               "value   orange: a clear difference",
               kMargin, 50, 12.0f, kInk);
    for (const SweepPanel& panel : chart.panels) {
        DrawPanel(image, text, panel, chart.axis, chart.numeric);
    }
    return image;
}

} // namespace dz::app
