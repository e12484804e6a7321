#pragma once
// Plot: small charts for reports (bar charts and line charts with axes, ticks, a title and a
// legend), drawn with an SDL renderer (in practice the software one on a memory surface) and the
// front-end's TextRenderer.
//
// A chart is a plain model; its layout (the plotting frame, the axes, where each bar stands, where a
// data point lands) is a pure function of the model and the picture size, so tests and callers can
// find any mark without drawing. Plotter turns model and layout into drawing calls.
//
// Line series may hold any number of points: Plotter draws at most a few points per pixel column
// (Decimate keeps each column's extremes), so a 10000-level run costs no more to draw than a
// 500-level one. Numbers are written with '.' decimals whatever the process locale.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kitout::sdl {
class TextRenderer;
}

namespace kitout::draw {

struct PlotColor {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const PlotColor&) const = default;
};

// Distinct, readable colours for bars and series; the index wraps around.
PlotColor PlotPalette(size_t index);

struct PlotPoint {
  double x = 0.0;
  double y = 0.0;
};

struct PlotRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Bar {
  std::string label;  // under the bar
  double value = 0.0;
  std::string note;   // over the bar, for example "3 of 5"
};

struct BarChart {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  std::vector<Bar> bars;  // drawn left to right in PlotPalette order
  bool percent = false;   // values are fractions 0..1, shown on a fixed 0..100 % axis
};

struct LineSeries {
  std::string name;  // its legend entry
  PlotColor color;
  std::vector<PlotPoint> points;  // in increasing x
  int width = 2;                  // pixels
};

struct LineChart {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  std::vector<LineSeries> series;
  std::vector<std::string> notes;  // legend lines under the series entries
  bool integerX = false;           // x ticks on whole numbers only (levels)
  bool yFromZero = true;           // the value axis starts at zero whatever the data
};

// An axis range with round tick values: min and max are the first and last ticks.
struct Axis {
  double min = 0.0;
  double max = 1.0;
  double step = 1.0;
  std::vector<double> ticks;
};

// Ticks of 1, 2 or 5 times a power of ten, at most maxTicks of them, covering [lo, hi]. An empty or
// non-finite range gets a sensible one; integer keeps the step at 1 or more.
Axis NiceAxis(double lo, double hi, int maxTicks, bool integer = false);

// Fixed decimals with '.', whatever the locale.
std::string FormatFixed(double value, int decimals);
// A tick value as short text: "0", "2.5", "12k", "1.5M"; the step says how many decimals matter.
std::string TickLabel(double value, double step);

// At most maxPoints of the points (at least 4 are kept), keeping the first, the last and, for each of
// the equal slices of the x range, the lowest and highest point in x order: the drawn line keeps its
// peaks and dips.
std::vector<PlotPoint> Decimate(std::span<const PlotPoint> points, size_t maxPoints);

// Where the data of a line chart lands in a picture of the given size.
struct LineLayout {
  PlotRect frame;  // the plotting area inside the axes
  PlotRect legend;
  Axis x;
  Axis y;
  // Pixel coordinates (top-left origin) of a data point.
  double PixelX(double vx) const;
  double PixelY(double vy) const;
};
LineLayout LayOut(const LineChart& chart, int width, int height);

struct BarLayout {
  PlotRect frame;
  Axis y;
  std::vector<PlotRect> bars;  // one per bar, in order (zero height for a zero value)
};
BarLayout LayOut(const BarChart& chart, int width, int height);

// Draws charts filling the renderer's current target from (0, 0) to (width, height). The renderer
// and the text renderer must outlive the plotter. Main thread only, like the rest of SDL.
class Plotter {
 public:
  Plotter(SDL_Renderer* renderer, sdl::TextRenderer& text) : m_renderer(renderer), m_text(text) {}

  void Draw(const BarChart& chart, int width, int height);
  void Draw(const LineChart& chart, int width, int height);

 private:
  enum class Align { Start, Centre, End };
  void Fill(const PlotRect& r, PlotColor c);
  void Text(const std::string& text, int size, bool bold, double x, double y, Align h, Align v, PlotColor c,
            bool vertical = false);
  void Background(const std::string& title, const std::string& xLabel, const std::string& yLabel, int width,
                  int height, const PlotRect& frame);
  void ValueAxis(const Axis& y, const PlotRect& frame, bool percent);
  void Polyline(std::span<const PlotPoint> pixels, PlotColor c, int width);

  SDL_Renderer* m_renderer;
  sdl::TextRenderer& m_text;
  std::vector<PlotPoint> m_pixels;    // scratch: a series in pixel coordinates
  std::vector<SDL_Vertex> m_vertices;  // scratch: a series as triangles
};

}  // namespace kitout::draw
