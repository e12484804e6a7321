/*
 * Lays out and paints bar and line charts through SDL. Each Draw first calls LayOut, which does no
 * drawing: it turns the chart and the image size into a frame, axes from NiceAxis and, for bars,
 * rectangles. Painting then follows that layout from back to front: paper and titles, grid and
 * tick labels, data, and labels around it. Long series pass through Decimate, are mapped to pixels
 * and end in Polyline as triangles. The pixel and vertex buffers are members reused from series to
 * series, so their contents last just until the next one.
 */
#include "draw/Plot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "sdl/TextRenderer.h"

namespace kitout::draw {
namespace {

// Margins around the plotting frame, in pixels: room for the title, tick labels and axis labels.
constexpr int kLeft = 84;
constexpr int kRight = 24;
constexpr int kTop = 52;
constexpr int kBottom = 66;
constexpr int kLegendWidth = 236;

constexpr PlotColor kInk{33, 33, 33};
constexpr PlotColor kAxisInk{90, 90, 90};
constexpr PlotColor kGrid{226, 226, 226};
constexpr PlotColor kPaper{255, 255, 255};

constexpr int kTitleSize = 20;
constexpr int kLabelSize = 15;
constexpr int kTickSize = 13;

// Draw markers on every point when a series is this short, so a few levels still show.
constexpr size_t kMarkedPoints = 40;

// At least 1 x 1 even when the margins exceed the image, so later scaling has a real extent. A bar
// chart 800 wide gets 800 - 84 - 24 = 692.
PlotRect Frame(int width, int height, int right) {
  PlotRect r{kLeft, kTop, width - kLeft - right, height - kTop - kBottom};
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  return r;
}

// An empty range gives 0 instead of a division by zero. The result is not clamped: values beyond
// the axis fall outside 0..1.
double Normalised(double v, const Axis& a) { return a.max > a.min ? (v - a.min) / (a.max - a.min) : 0.0; }

}  // namespace

PlotColor PlotPalette(size_t index) {
  static constexpr std::array<PlotColor, 10> kColors{{
      {31, 119, 180},   // blue
      {230, 115, 0},    // orange
      {40, 160, 60},    // green
      {205, 40, 45},    // red
      {145, 95, 190},   // purple
      {140, 90, 70},    // brown
      {225, 110, 190},  // pink
      {120, 120, 120},  // grey
      {180, 180, 30},   // olive
      {20, 180, 200},   // cyan
  }};
  // Colours repeat after ten, so index 12 is green again.
  return kColors[index % kColors.size()];
}

// Finds the smallest step of 1, 2 or 5 times a power of ten whose range, widened to whole steps,
// needs at most maxTicks ticks. For 0..87 with 7 ticks the rough step is 14.5: step 10 needs 10
// ticks, step 20 needs 6, so the axis is 0..100 by 20.
Axis NiceAxis(double lo, double hi, int maxTicks, bool integer) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = 0.0;
    hi = 1.0;
  }
  if (lo > hi) std::swap(lo, hi);
  // Equal or nearly equal ends would leave no range to take a logarithm of. They are spread by a
  // tenth each way, 5..5 becoming 4.5..5.5, while zero becomes 0..1.
  if (hi - lo < 1e-12 * std::max(1.0, std::abs(hi))) {
    if (lo == 0.0) {
      hi = 1.0;
    } else {
      const double d = std::abs(lo) * 0.1;
      lo -= d;
      hi += d;
    }
  }
  // Two ticks at least, or the next line would divide by zero.
  maxTicks = std::max(maxTicks, 2);
  const double rough = (hi - lo) / (maxTicks - 1);
  double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  Axis axis;
  static constexpr double kMultiples[] = {1.0, 2.0, 5.0};
  // Starts at the rough step's own decade and climbs; the bound ends the search for inputs that
  // fit no step.
  for (int guard = 0; guard < 40; ++guard, magnitude *= 10.0) {
    bool found = false;
    for (double m : kMultiples) {
      const double step = m * magnitude;
      if (integer && step < 1.0) continue;
      // The small tolerance keeps an end that already lies on a step from gaining another one
      // through rounding: 0.3 / 0.1 comes out just below 3 and would floor to 2.
      const double first = std::floor(lo / step + 1e-9);
      const double last = std::ceil(hi / step - 1e-9);
      if (last - first <= maxTicks - 1) {
        axis.step = step;
        axis.min = first * step;
        axis.max = last * step;
        // Multiplying the index avoids the drift of repeated adding. The comparison also holds for
        // negative zero, which is replaced by plain 0.
        for (double i = first; i <= last; i += 1.0) axis.ticks.push_back(i * step == 0.0 ? 0.0 : i * step);
        found = true;
        break;
      }
    }
    if (found) break;
  }
  if (axis.ticks.empty()) axis.ticks = {axis.min, axis.max};
  return axis;
}

std::string FormatFixed(double value, int decimals) {
  char buffer[64];
  // std::to_chars ignores the locale, so the decimal separator is a point everywhere, which
  // TickLabel searches for.
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 12));
  if (ec != std::errc()) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  return std::string(buffer, end);
}

// The number of decimals comes from the step, so neighbouring ticks stay distinct. For value 1500
// and step 500 the unit is 1000, the relative step 0.5 and one decimal gives "1.5k"; 2000 becomes
// "2.0", then "2k".
std::string TickLabel(double value, double step) {
  const double size = std::abs(value);
  double unit = 1.0;
  const char* suffix = "";
  if (size >= 1e6) {
    unit = 1e6;
    suffix = "M";
  } else if (size >= 1e3) {
    unit = 1e3;
    suffix = "k";
  }
  const double relative = step > 0.0 ? step / unit : 1.0;
  // The tolerance stops a step such as 0.001, whose logarithm may land just under -3, from asking
  // for one decimal more.
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(relative) + 1e-9)), 0, 6);
  std::string text = FormatFixed(value / unit, decimals);
  // Zeros are trimmed just when there is a decimal point; otherwise "100" would become "1".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A small negative value can round to "-0".
  if (text == "-0") text = "0";
  return text + suffix;
}

// Thins a long series but keeps its peaks: the first and last points stay, and each of the equal x
// slices between contributes its lowest and highest point. A limit of 100 gives 49 slices, so at
// most 98 + 2 points. Expects x in ascending order.
std::vector<PlotPoint> Decimate(std::span<const PlotPoint> points, size_t maxPoints) {
  // At least one slice results, and an empty series returns on the next line before front() and
  // back() are read.
  maxPoints = std::max<size_t>(maxPoints, 4);
  if (points.size() <= maxPoints) return {points.begin(), points.end()};
  const size_t slices = (maxPoints - 2) / 2;
  const double x0 = points.front().x;
  const double span = points.back().x - x0;
  std::vector<PlotPoint> out;
  out.reserve(maxPoints);
  out.push_back(points.front());
  // One pass: the slice being gathered keeps the indices of its lowest and highest points.
  size_t slice = 0, low = 1, high = 1;
  bool open = false;
  auto flush = [&] {
    if (!open || out.size() + 3 > maxPoints) return;  // the guard only bites for x out of order
    // Emits the two in their original order so the line does not run backwards; a slice whose
    // lowest and highest are the same point adds it once.
    const size_t a = std::min(low, high), b = std::max(low, high);
    out.push_back(points[a]);
    if (b != a) out.push_back(points[b]);
  };
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    const double t = span > 0.0 ? (points[i].x - x0) / span : 0.0;
    // Limits the index to the last slice, since a point sharing the final x has t = 1 and would
    // land one past it.
    const size_t s = std::min(slices - 1, static_cast<size_t>(std::max(0.0, t) * static_cast<double>(slices)));
    if (!open || s != slice) {
      flush();
      slice = s;
      low = high = i;
      open = true;
    } else {
      if (points[i].y < points[low].y) low = i;
      if (points[i].y > points[high].y) high = i;
    }
  }
  // The loop flushes when the slice changes, so the last slice is still pending here.
  flush();
  out.push_back(points.back());
  return out;
}

double LineLayout::PixelX(double vx) const { return frame.x + Normalised(vx, x) * frame.w; }
// Pixel y grows downwards, so the axis minimum sits on the frame's lower edge and the maximum on
// its top.
double LineLayout::PixelY(double vy) const { return frame.y + frame.h - Normalised(vy, y) * frame.h; }

LineLayout LayOut(const LineChart& chart, int width, int height) {
  LineLayout layout;
  // The right margin also holds the legend: 236 + 24 = 260 pixels. The legend starts 16 pixels
  // after the frame and is 16 narrower than its column.
  layout.frame = Frame(width, height, kLegendWidth + kRight);
  layout.legend = {layout.frame.x + layout.frame.w + 16, layout.frame.y, kLegendWidth - 16, layout.frame.h};
  // Starting inverted lets the first finite point set all four limits, and xLo > xHi afterwards
  // means there was none.
  double xLo = INFINITY, xHi = -INFINITY, yLo = INFINITY, yHi = -INFINITY;
  for (const LineSeries& s : chart.series) {
    for (const PlotPoint& p : s.points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      xLo = std::min(xLo, p.x);
      xHi = std::max(xHi, p.x);
      yLo = std::min(yLo, p.y);
      yHi = std::max(yHi, p.y);
    }
  }
  if (xLo > xHi) {  // no data: an empty frame with a unit range
    xLo = chart.integerX ? 1.0 : 0.0;
    xHi = xLo + 1.0;
    yLo = 0.0;
    yHi = 1.0;
  }
  // Extends whichever end is short of zero: -5..-2 becomes -5..0.
  if (chart.yFromZero) {
    yLo = std::min(yLo, 0.0);
    yHi = std::max(yHi, 0.0);
  }
  layout.x = NiceAxis(xLo, xHi, 9, chart.integerX);
  layout.y = NiceAxis(yLo, yHi, 7);
  return layout;
}

BarLayout LayOut(const BarChart& chart, int width, int height) {
  BarLayout layout;
  layout.frame = Frame(width, height, kRight);
  // Starts at zero because bars grow from the frame's lower edge; with no positive value NiceAxis
  // turns 0..0 into 0..1.
  double top = 0.0;
  for (const Bar& b : chart.bars)
    if (std::isfinite(b.value)) top = std::max(top, b.value);
  layout.y = chart.percent ? NiceAxis(0.0, 1.0, 6) : NiceAxis(0.0, top, 7);
  // Returns before the slot width is divided by the number of bars.
  if (chart.bars.empty()) return layout;
  const PlotRect& f = layout.frame;
  const double slot = static_cast<double>(f.w) / static_cast<double>(chart.bars.size());
  // Bars take 60 % of their slot, up to 140 pixels: four bars in 692 pixels have slots of 173 and
  // a width of 103.
  const int barWidth = std::max(1, static_cast<int>(std::min(slot * 0.6, 140.0)));
  for (size_t i = 0; i < chart.bars.size(); ++i) {
    // A non-finite value still gets a rectangle, of height 0, so layout.bars keeps the same
    // indices as chart.bars; Draw relies on that.
    const double v = std::isfinite(chart.bars[i].value) ? chart.bars[i].value : 0.0;
    const double t = std::clamp(Normalised(v, layout.y), 0.0, 1.0);
    const int h = static_cast<int>(std::lround(t * f.h));
    const int centre = f.x + static_cast<int>(std::lround(slot * (static_cast<double>(i) + 0.5)));
    layout.bars.push_back({centre - barWidth / 2, f.y + f.h - h, barWidth, h});
  }
  return layout;
}

void Plotter::Fill(const PlotRect& r, PlotColor c) {
  if (r.w <= 0 || r.h <= 0) return;
  SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, 255);
  const SDL_Rect rect{r.x, r.y, r.w, r.h};
  SDL_RenderFillRect(m_renderer, &rect);
}

// (x, y) is an anchor, and `h` and `v` say which part of the text sits on it; vertical text
// ignores both and is centred there.
void Plotter::Text(const std::string& text, int size, bool bold, double x, double y, Align h, Align v, PlotColor c,
                   bool vertical) {
  const sdl::TextTexture t = m_text.Line(text, bold ? "Bold" : "Regular", size);
  if (!t.texture) return;
  // Colour and alpha modulation stay on an SDL texture after the call, so both are set each time
  // before it is copied.
  SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t.texture, 255);
  const float w = static_cast<float>(t.width), ht = static_cast<float>(t.height);
  if (vertical) {
    // Turned a quarter anticlockwise around its centre, which stays at (x, y).
    const SDL_FRect dst{static_cast<float>(x) - w / 2, static_cast<float>(y) - ht / 2, w, ht};
    SDL_RenderCopyExF(m_renderer, t.texture, nullptr, &dst, -90.0, nullptr, SDL_FLIP_NONE);
    return;
  }
  auto start = [](double at, float extent, Align a) {
    return static_cast<float>(a == Align::Start ? at : a == Align::Centre ? at - extent / 2 : at - extent);
  };
  // Whole pixel positions keep the glyphs sharp: a text 41 wide centred at 100 starts at 79.5,
  // rounded to 80.
  const SDL_FRect dst{std::round(start(x, w, h)), std::round(start(y, ht, v)), w, ht};
  SDL_RenderCopyF(m_renderer, t.texture, nullptr, &dst);
}

void Plotter::Background(const std::string& title, const std::string& xLabel, const std::string& yLabel, int width,
                         int height, const PlotRect& frame) {
  // SDL clips fills too, so a clip left from earlier drawing would keep part of the paper from
  // being painted.
  SDL_RenderSetClipRect(m_renderer, nullptr);
  Fill({0, 0, width, height}, kPaper);
  Text(title, kTitleSize, true, frame.x + frame.w / 2.0, 14, Align::Centre, Align::Start, kInk);
  Text(xLabel, kLabelSize, false, frame.x + frame.w / 2.0, height - 12, Align::Centre, Align::End, kInk);
  Text(yLabel, kLabelSize, false, 18, frame.y + frame.h / 2.0, Align::Centre, Align::Centre, kInk, true);
}

void Plotter::ValueAxis(const Axis& y, const PlotRect& frame, bool percent) {
  for (double tick : y.ticks) {
    const int py = frame.y + frame.h - static_cast<int>(std::lround(Normalised(tick, y) * frame.h));
    Fill({frame.x, py, frame.w, 1}, kGrid);
    Fill({frame.x - 5, py, 5, 1}, kAxisInk);
    // Value and step are both scaled, so the decimals fit the percentage: tick 0.2 with step 0.2
    // reads "20 %".
    const std::string label =
        percent ? TickLabel(tick * 100.0, y.step * 100.0) + " %" : TickLabel(tick, y.step);
    Text(label, kTickSize, false, frame.x - 8, py, Align::End, Align::Centre, kInk);
  }
}

// Takes points already in pixels and collects a square per point and a rectangle per segment, all
// sent in one call as plain triangles, six vertices per quad.
void Plotter::Polyline(std::span<const PlotPoint> pixels, PlotColor c, int width) {
  const float half = static_cast<float>(std::max(width, 1)) / 2.0f;
  const SDL_Color colour{c.r, c.g, c.b, 255};
  m_vertices.clear();
  auto quad = [&](SDL_FPoint a, SDL_FPoint b, SDL_FPoint d, SDL_FPoint e) {
    // The corners must come in order round the outline; the two triangles share the diagonal from
    // `a` to `d`.
    for (SDL_FPoint p : {a, b, d, a, d, e}) m_vertices.push_back({p, colour, {0, 0}});
  };
  const bool marked = pixels.size() <= kMarkedPoints;
  const float marker = marked ? half + 2.0f : half;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const float x = static_cast<float>(pixels[i].x), y = static_cast<float>(pixels[i].y);
    // A square on every point joins the segments (and marks the points of short series).
    quad({x - marker, y - marker}, {x + marker, y - marker}, {x + marker, y + marker}, {x - marker, y + marker});
    if (i + 1 == pixels.size()) break;
    const float dx = static_cast<float>(pixels[i + 1].x) - x, dy = static_cast<float>(pixels[i + 1].y) - y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Coinciding points would divide by zero below, and their squares already cover the spot.
    if (length < 1e-3f) continue;
    // The segment's direction turned by a quarter and scaled to half the width: for a horizontal
    // step of 10 and width 2 it is (0, 1), so the quad covers y - 1 to y + 1.
    const float nx = -dy / length * half, ny = dx / length * half;
    const float x1 = x + dx, y1 = y + dy;
    quad({x + nx, y + ny}, {x - nx, y - ny}, {x1 - nx, y1 - ny}, {x1 + nx, y1 + ny});
  }
  if (!m_vertices.empty())
    SDL_RenderGeometry(m_renderer, nullptr, m_vertices.data(), static_cast<int>(m_vertices.size()), nullptr, 0);
}

void Plotter::Draw(const BarChart& chart, int width, int height) {
  const BarLayout layout = LayOut(chart, width, height);
  const PlotRect& f = layout.frame;
  Background(chart.title, chart.xLabel, chart.yLabel, width, height, f);
  ValueAxis(layout.y, f, chart.percent);
  if (chart.bars.empty())
    Text("no data", kLabelSize, false, f.x + f.w / 2.0, f.y + f.h / 2.0, Align::Centre, Align::Centre, kAxisInk);
  // Long category names get a smaller size so neighbours do not run into each other.
  const int slot = chart.bars.empty() ? f.w : f.w / static_cast<int>(chart.bars.size());
  for (size_t i = 0; i < chart.bars.size(); ++i) {
    const PlotRect& r = layout.bars[i];
    Fill(r, PlotPalette(i));
    const double centre = r.x + r.w / 2.0;
    Text(chart.bars[i].note, kTickSize, false, centre, r.y - 4, Align::Centre, Align::End, kInk);
    // Shrinks from 13 towards 9 until the label fits its slot less 6 pixels; one that is still too
    // wide at 9 is drawn as it is.
    int size = kTickSize;
    while (size > 9 && m_text.LineWidth(chart.bars[i].label, "Regular", static_cast<float>(size)) > slot - 6) --size;
    Fill({static_cast<int>(centre), f.y + f.h, 1, 5}, kAxisInk);
    Text(chart.bars[i].label, size, false, centre, f.y + f.h + 8, Align::Centre, Align::Start, kInk);
  }
  // Drawn after the bars so the axis lines lie over their edges and the grid.
  Fill({f.x, f.y + f.h, f.w, 1}, kAxisInk);
  Fill({f.x, f.y, 1, f.h + 1}, kAxisInk);
}

void Plotter::Draw(const LineChart& chart, int width, int height) {
  const LineLayout layout = LayOut(chart, width, height);
  const PlotRect& f = layout.frame;
  Background(chart.title, chart.xLabel, chart.yLabel, width, height, f);
  ValueAxis(layout.y, f, false);
  for (double tick : layout.x.ticks) {
    const int px = static_cast<int>(std::lround(layout.PixelX(tick)));
    Fill({px, f.y, 1, f.h}, kGrid);
    Fill({px, f.y + f.h, 1, 5}, kAxisInk);
    Text(TickLabel(tick, layout.x.step), kTickSize, false, px, f.y + f.h + 8, Align::Centre, Align::Start, kInk);
  }
  Fill({f.x, f.y + f.h, f.w, 1}, kAxisInk);
  Fill({f.x, f.y, 1, f.h + 1}, kAxisInk);
  bool any = false;
  // Four pixels beyond the frame, so lines and markers on its edge are not cut in half.
  const SDL_Rect clip{f.x - 4, f.y - 4, f.w + 8, f.h + 8};
  SDL_RenderSetClipRect(m_renderer, &clip);
  // Last series first: the first one (the main line) ends on top.
  for (size_t k = chart.series.size(); k-- > 0;) {
    const LineSeries& s = chart.series[k];
    if (s.points.empty()) continue;
    any = true;
    // Two points per pixel column are about as many as can show: a low and a high for each.
    const std::vector<PlotPoint> kept = Decimate(s.points, static_cast<size_t>(f.w) * 2);
    // Non-finite points are left out here as in LayOut, so the line joins their neighbours
    // directly.
    m_pixels.clear();
    for (const PlotPoint& p : kept)
      if (std::isfinite(p.x) && std::isfinite(p.y)) m_pixels.push_back({layout.PixelX(p.x), layout.PixelY(p.y)});
    Polyline(m_pixels, s.color, s.width);
  }
  // The legend lies outside the clip and would not appear without this reset.
  SDL_RenderSetClipRect(m_renderer, nullptr);
  if (!any)
    Text("no data", kLabelSize, false, f.x + f.w / 2.0, f.y + f.h / 2.0, Align::Centre, Align::Centre, kAxisInk);

  // Legend: a swatch and the name of each series, then the notes.
  const PlotRect& g = layout.legend;
  // Runs down the legend as a cursor: 22 pixels per series, then 20 per note.
  double y = g.y + 4;
  for (const LineSeries& s : chart.series) {
    // At least 2 pixels high so a thin line's swatch stays visible, and centred at y + 7: a width
    // of 4 starts at y + 5.
    Fill({g.x, static_cast<int>(y) + 7 - std::max(s.width, 2) / 2, 22, std::max(s.width, 2)}, s.color);
    Text(s.name, kTickSize, false, g.x + 30, y + 8, Align::Start, Align::Centre, kInk);
    y += 22;
  }
  if (!chart.series.empty()) y += 8;
  for (const std::string& note : chart.notes) {
    Text(note, kTickSize, false, g.x, y + 8, Align::Start, Align::Centre, kInk);
    y += 20;
  }
}

}  // namespace kitout::draw
