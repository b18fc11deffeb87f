/*
 * Paints a batch's results into a PNG: the level's map from above with marks on it and a histogram
 * of match lengths beside it, or a sweep's chart when the lines plan one. The map comes from a
 * short simulation run, whose solid shapes are flattened to footprints and framed by a square
 * MapFrame. That frame ties the map together: pixels are filled by turning them into world places,
 * marks are set by turning world places into pixels. The map has to be painted before the marks,
 * since it overwrites what lies under a shape.
 */
#include "app/BatchPicture.hpp"

#include "app/Simulate.hpp"
#include "app/SweepPicture.hpp"
#include "platform/core/World.hpp"
#include "platform/json/JsonValue.hpp"
#include "platform/render/SceneView.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/vec4.hpp>
#include <ostream>
#include <sstream>

namespace dz::app {

namespace {

constexpr int kMargin = 20;
constexpr int kMapSize = kPictureHeight - 2 * kMargin;
constexpr Rgb kBackground{245, 245, 240};
constexpr Rgb kInk{40, 40, 40};
constexpr int kBins = 24;
// Anything this far above the ground is in the air (the helicopter), not part of the map.
constexpr float kHighest = 40.0f;

// A solid shape's outline seen from above.
struct Footprint {
    // Chooses which fields count: centre and radius when round, corners otherwise. The y of these
    // vectors holds the world's z.
    bool round = false;
    std::array<glm::vec2, 4> corners{};
    glm::vec2 centre{0.0f};
    float radius = 0.0f;
    float top = 0.0f;
    Rgb colour;
};

Rgb ToRgb(const glm::vec4& c, float shade)
{
    auto channel = [shade](float v) {
        // Clamped to [0, 255] first, so truncating after adding a half rounds half up; lround would differ where
        // the float sum itself rounds (just under a half) and change the picture's bytes.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        return static_cast<std::uint8_t>(std::clamp(v * shade, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return Rgb{channel(c.r), channel(c.g), channel(c.b)};
}

// The level as its first frames build it: every solid collider on the ground.
std::vector<Footprint> LevelShapes(const std::string& level)
{
    std::vector<Footprint> shapes;
    SimulateOptions sim;
    sim.level = level;
    sim.seconds = 2.0;
    sim.report = true;
    // The shapes are gathered here, while the world is at hand; shapes is declared before the run,
    // so the reference holds throughout it.
    sim.atEnd = [&shapes](World& world) {
        for (const DrawItem& item : GatherShapes(world)) {
            glm::vec4 lowest = item.model * glm::vec4(0, -1, 0, 1);
            if (item.mesh != UnitMesh::Cube) {
                lowest = item.model * glm::vec4(0, 0, 0, 1);
            }
            if (!std::isfinite(lowest.y) || lowest.y > kHighest) {
                continue;
            }
            Footprint f;
            glm::vec4 centre = item.model * glm::vec4(0, 0, 0, 1);
            f.centre = {centre.x, centre.z};
            f.top = (item.model * glm::vec4(0, 1, 0, 1)).y;
            // A NaN height would break the ordering that the sort below relies on, and a
            // non-finite centre would spoil the frame's bounds.
            if (!std::isfinite(f.centre.x) || !std::isfinite(f.centre.y) || !std::isfinite(f.top)) {
                continue;
            }
            if (item.mesh == UnitMesh::Cube) {
                // The corners go round the square in order, because Inside takes each pair of
                // neighbours as an edge.
                const glm::vec2 unit[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (std::size_t i = 0; i < 4; ++i) {
                    glm::vec4 at = item.model * glm::vec4(unit[i].x, 1, unit[i].y, 1);
                    f.corners[i] = {at.x, at.z};
                }
            } else {
                f.round = true;
                // The first and third columns of the matrix are where the x and z axes land, so
                // their lengths are the scales; the larger one is taken when they differ.
                f.radius = std::max(glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[2])));
            }
            // Higher roofs a little lighter, so that a building reads against the street.
            f.colour = ToRgb(item.color, 0.85f + std::clamp(f.top, 0.0f, 30.0f) / 100.0f);
            shapes.push_back(f);
        }
    };
    std::ostringstream ignored;
    RunSimulate(sim, ignored, ignored);
    // Lowest first, so that DrawMap finds the highest shape by walking from the back. Stable, so
    // that shapes of equal height keep the order they were gathered in, which settles which one
    // covers the other.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const Footprint& a, const Footprint& b) { return a.top < b.top; });
    return shapes;
}

MapFrame FrameOf(const std::vector<Footprint>& shapes)
{
    MapFrame frame;
    bool any = false;
    auto grow = [&](float x, float z) {
        // The first point replaces the default bounds; otherwise a level between 10 and 50 would
        // be framed from -1. With no shapes the defaults stay, a span of 2 that Pixel can still
        // divide by.
        if (!any) {
            frame.minX = frame.maxX = x;
            frame.minZ = frame.maxZ = z;
            any = true;
        }
        frame.minX = std::min<double>(frame.minX, x);
        frame.maxX = std::max<double>(frame.maxX, x);
        frame.minZ = std::min<double>(frame.minZ, z);
        frame.maxZ = std::max<double>(frame.maxZ, z);
    };
    for (const Footprint& f : shapes) {
        if (f.round) {
            grow(f.centre.x - f.radius, f.centre.y - f.radius);
            grow(f.centre.x + f.radius, f.centre.y + f.radius);
        } else {
            for (const glm::vec2& c : f.corners) {
                grow(c.x, c.y);
            }
        }
    }
    // A square, so that a metre is as long across as up.
    double side = std::max({frame.maxX - frame.minX, frame.maxZ - frame.minZ, 1.0});
    // The shorter side is widened about its middle: x 0 to 100 and z 0 to 60 give side 100 and z
    // from -20 to 80.
    double cx = (frame.minX + frame.maxX) / 2.0;
    double cz = (frame.minZ + frame.maxZ) / 2.0;
    frame.minX = cx - side / 2.0;
    frame.maxX = cx + side / 2.0;
    frame.minZ = cz - side / 2.0;
    frame.maxZ = cz + side / 2.0;
    frame.left = kMargin;
    frame.top = kMargin;
    frame.size = kMapSize;
    return frame;
}

bool Inside(const Footprint& f, glm::vec2 p)
{
    if (f.round) {
        glm::vec2 d = p - f.centre;
        return glm::dot(d, d) <= f.radius * f.radius;
    }
    // Inside a convex quad: on the same side of all four edges, whichever way round they go.
    int sign = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        glm::vec2 a = f.corners[i];
        glm::vec2 b = f.corners[(i + 1) % 4];
        // The sign tells on which side of the edge from a to b the point lies. For the square
        // (0,0), (2,0), (2,2), (0,2) the point (3,1) gives 2 at the first edge and -2 at the
        // second, so it is outside.
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        int s = cross > 0.0f ? 1 : (cross < 0.0f ? -1 : 0);
        // Zero means the point is on the edge's line, which decides nothing, so border points
        // count as inside.
        if (s != 0) {
            if (sign != 0 && s != sign) {
                return false;
            }
            sign = s;
        }
    }
    return true;
}

void DrawMap(RgbImage& image, const MapFrame& frame, const std::vector<Footprint>& shapes)
{
    double metresPerPixel = (frame.maxX - frame.minX) / frame.size;
    for (int py = 0; py < frame.size; ++py) {
        for (int px = 0; px < frame.size; ++px) {
            // The half takes the pixel's centre, and z runs down from maxZ because row 0 is the
            // north edge. This is the inverse of MapFrame::Pixel; change both together or the
            // marks drift off the map.
            glm::vec2 at{static_cast<float>(frame.minX + (px + 0.5) * metresPerPixel),
                         static_cast<float>(frame.maxZ - (py + 0.5) * metresPerPixel)};
            // The highest shape over a pixel is what is seen from above.
            for (auto s = shapes.rbegin(); s != shapes.rend(); ++s) {
                if (Inside(*s, at)) {
                    image.Set(frame.left + px, frame.top + py, s->colour);
                    break;
                }
            }
        }
    }
}

// Digits, 3 by 5, a row a number of 3 bits from the left.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

// A whole number, its top left at (x, y), each font pixel a 2 by 2 block.
void DrawNumber(RgbImage& image, int x, int y, long long value)
{
    std::string text = std::to_string(value);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            const auto& rows = kDigits[static_cast<std::size_t>(c - '0')];
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    // Bit 2 is the leftmost column: a row of 5 is 101 in binary, so lit, dark,
                    // lit.
                    if ((rows[static_cast<std::size_t>(row)] >> (2 - col)) & 1) {
                        image.FillRect(x + col * 2, y + row * 2, x + col * 2 + 2, y + row * 2 + 2, kInk);
                    }
                }
            }
        }
        // Six pixels of digit and two of gap; a minus sign would leave its cell blank.
        x += 8;
    }
}

struct Marks {
    std::vector<MapPoint> landings;
    std::vector<MapPoint> deaths;
    std::vector<MapPoint> kills;
    std::vector<std::pair<double, std::string>> lengths;
};

std::optional<MapPoint> PointIn(const JsonValue* value)
{
    if (value == nullptr || value->Elements().size() != 2 || !value->Elements()[0].AsNumber() ||
        !value->Elements()[1].AsNumber()) {
        return std::nullopt;
    }
    return MapPoint{*value->Elements()[0].AsNumber(), *value->Elements()[1].AsNumber()};
}

Marks ReadMarks(const std::vector<std::string>& lines)
{
    Marks marks;
    for (const std::string& line : lines) {
        std::string why;
        std::optional<JsonValue> value = JsonValue::Parse(line, why);
        const JsonValue* reason = value ? value->Find("reason") : nullptr;
        // A line that does not parse, has no reason text or ended in an error gives no marks and
        // no length. Past this test a missing field merely adds nothing.
        if (reason == nullptr || !reason->AsString() || *reason->AsString() == "error") {
            continue;
        }
        if (std::optional<MapPoint> p = PointIn(value->Find("landed_at"))) {
            marks.landings.push_back(*p);
        }
        if (const JsonValue* death = value->Find("death")) {
            if (std::optional<MapPoint> p = PointIn(death->Find("at"))) {
                marks.deaths.push_back(*p);
            }
        }
        if (const JsonValue* kills = value->Find("kill_places")) {
            for (const JsonValue& k : kills->Elements()) {
                if (std::optional<MapPoint> p = PointIn(&k)) {
                    marks.kills.push_back(*p);
                }
            }
        }
        const JsonValue* time = value->Find("time");
        const JsonValue* outcome = value->Find("outcome");
        if (time != nullptr && time->AsNumber()) {
            marks.lengths.emplace_back(*time->AsNumber(),
                                       outcome != nullptr && outcome->AsString() ? *outcome->AsString() : "none");
        }
    }
    return marks;
}

void DrawMarks(RgbImage& image, const MapFrame& frame, const Marks& marks)
{
    // Kills go down first and deaths last, so where marks share a place the later kind stays on
    // top. Only the middle of a mark has to lie on the map; its edges may reach a few pixels into
    // the margin.
    for (const MapPoint& p : marks.kills) {
        if (auto px = frame.Pixel(p)) {
            image.FillRect(px->first - 1, px->second - 1, px->first + 2, px->second + 2, kKillMark);
        }
    }
    for (const MapPoint& p : marks.landings) {
        if (auto px = frame.Pixel(p)) {
            image.FillRect(px->first - 2, px->second - 2, px->first + 3, px->second + 3, kLandingMark);
        }
    }
    for (const MapPoint& p : marks.deaths) {
        if (auto px = frame.Pixel(p)) {
            for (int d = -3; d <= 3; ++d) {
                image.FillRect(px->first + d, px->second + d, px->first + d + 1, px->second + d + 2, kDeathMark);
                image.FillRect(px->first + d, px->second - d - 1, px->first + d + 1, px->second - d + 1, kDeathMark);
            }
        }
    }
}

void DrawHistogram(RgbImage& image, const Marks& marks)
{
    const int left = kMargin * 2 + kMapSize + 20;
    const int right = kPictureWidth - kMargin;
    const int top = kMargin + 20;
    const int bottom = kPictureHeight - kMargin - 20;
    // Starting at 1 keeps the bin width from falling to zero when there are no lengths or all of
    // them are 0.
    double longest = 1.0;
    for (const auto& [length, outcome] : marks.lengths) {
        longest = std::max(longest, length);
    }
    // Whole ten seconds a bin, the last bin holding the longest match.
    double binSeconds = std::ceil(longest / kBins / 10.0) * 10.0;
    std::array<std::array<int, 3>, kBins> counts{};
    for (const auto& [length, outcome] : marks.lengths) {
        // A longest match of 300 s gives 20 s bins and lands in bin 15. One of 240 s gives 10 s
        // bins and an index of 24, which the clamp pulls back into the last bin, 23.
        auto bin = static_cast<std::size_t>(std::clamp(static_cast<int>(length / binSeconds), 0, kBins - 1));
        // These indexes pick the colour from colours below, so both orders must stay the same.
        std::size_t kind = outcome == "defeat" ? 0 : (outcome == "victory" ? 1 : 2);
        ++counts[bin][kind];
    }
    int most = 1;
    for (const auto& bin : counts) {
        most = std::max(most, bin[0] + bin[1] + bin[2]);
    }
    const Rgb colours[3] = {kDefeatBar, kVictoryBar, kOtherBar};
    int barWidth = (right - left) / kBins;
    for (std::size_t b = 0; b < counts.size(); ++b) {
        int x0 = left + static_cast<int>(b) * barWidth;
        int base = bottom;
        for (std::size_t kind = 0; kind < 3; ++kind) {
            // Multiplied before dividing to keep the fraction in whole numbers: 3 matches where
            // the fullest bin has 7 give 3 * 480 / 7 = 205 pixels. Rounding down keeps a stack
            // within the 480 pixels.
            int height = counts[b][kind] * (bottom - top) / most;
            image.FillRect(x0 + 1, base - height, x0 + barWidth - 1, base, colours[kind]);
            base -= height;
        }
    }
    // The axes: seconds along the bottom, matches up the side.
    image.FillRect(left, bottom, left + kBins * barWidth, bottom + 1, kInk);
    image.FillRect(left - 1, top, left, bottom + 1, kInk);
    DrawNumber(image, left, bottom + 6, 0);
    DrawNumber(image, left + kBins * barWidth - 40, bottom + 6, static_cast<long long>(binSeconds * kBins));
    DrawNumber(image, left + 4, top - 14, most);
}

} // namespace

std::optional<std::pair<int, int>> MapFrame::Pixel(const MapPoint& at) const
{
    double scale = size / (maxX - minX);
    // Floor rather than a cast, which would turn -0.5 into pixel 0 and pull a place outside the
    // map onto its edge.
    double px = std::floor((at.x - minX) * scale);
    double py = std::floor((maxZ - at.z) * scale);
    // Tested while still double, because converting a NaN or an out-of-range value to int is
    // undefined. The far edges are off the map: x = maxX gives px = size.
    if (!std::isfinite(px) || !std::isfinite(py) || px < 0 || py < 0 || px >= size || py >= size) {
        return std::nullopt;
    }
    return std::pair<int, int>{left + static_cast<int>(px), top + static_cast<int>(py)};
}

MapFrame MapFrameOf(const std::string& level)
{
    return FrameOf(LevelShapes(level));
}

bool DrawBatchPicture(const std::vector<std::string>& lines, const std::string& level,
                      const std::filesystem::path& file, std::ostream& err)
{
    std::string why;
    // A sweep is read by how each figure moves with the values; the map of all its matches together hides that.
    if (std::optional<SweepChart> chart = PlanSweepPicture(lines)) {
        if (!DrawSweepChart(*chart).WritePng(file, why)) {
            err << "dropzone batch: the picture: " << why << "\n";
            return false;
        }
        return true;
    }
    std::vector<Footprint> shapes = LevelShapes(level);
    MapFrame frame = FrameOf(shapes);
    RgbImage image(kPictureWidth, kPictureHeight, kBackground);
    DrawMap(image, frame, shapes);
    Marks marks = ReadMarks(lines);
    DrawMarks(image, frame, marks);
    DrawHistogram(image, marks);
    if (!image.WritePng(file, why)) {
        err << "dropzone batch: the picture: " << why << "\n";
        return false;
    }
    return true;
}

} // namespace dz::app
