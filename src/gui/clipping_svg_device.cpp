#include "gui/clipping_svg_device.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <optional>

namespace corvane {
namespace {

// What the SVG writer itself draws without help.
const QPaintEngine::PaintEngineFeatures kSvgFeatures(
    QPaintEngine::AllFeatures & ~(QPaintEngine::PatternBrush | QPaintEngine::PerspectiveTransform |
                                  QPaintEngine::ConicalGradientFill | QPaintEngine::PorterDuff));

// The part of the line from `a` to `b` inside `clip` (Liang-Barsky), if any.
std::optional<QLineF> ClippedLine(QPointF a, QPointF b, const QRectF& clip) {
  const QPointF d = b - a;
  double enter = 0, leave = 1;
  // Each edge: the line's speed towards the outside and its distance inside.
  const double speeds[] = {-d.x(), d.x(), -d.y(), d.y()};
  const double room[] = {a.x() - clip.left(), clip.right() - a.x(), a.y() - clip.top(),
                         clip.bottom() - a.y()};
  for (int edge = 0; edge < 4; ++edge) {
    if (speeds[edge] == 0) {
      if (room[edge] < 0) return std::nullopt;
      continue;
    }
    const double t = room[edge] / speeds[edge];
    if (speeds[edge] < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
  }
  if (enter > leave) return std::nullopt;
  return QLineF(a + enter * d, a + leave * d);
}

// The pieces of a polyline inside `clip`.
QList<QPolygonF> ClippedPolyline(const QPolygonF& line, const QRectF& clip) {
  QList<QPolygonF> pieces;
  for (qsizetype i = 1; i < line.size(); ++i) {
    const std::optional<QLineF> part = ClippedLine(line[i - 1], line[i], clip);
    if (!part) continue;
    if (pieces.isEmpty() || pieces.back().back() != part->p1()) pieces.append({part->p1()});
    pieces.back().append(part->p2());
  }
  return pieces;
}

}  // namespace

// Takes over the painter's state and hands the drawing on to a painter on the
// SVG writer. The clip is kept here, as a rectangle in device coordinates (the
// bounding rectangle of a clip path or region: charts clip to rectangles).
class ClippingSvgEngine : public QPaintEngine {
 public:
  explicit ClippingSvgEngine(QSvgGenerator& svg) : QPaintEngine(kSvgFeatures), svg_(svg) {}

  bool begin(QPaintDevice*) override {
    clip_.reset();
    return target_.begin(&svg_);
  }
  bool end() override { return target_.end(); }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyTransform) {
      transform_ = state.transform();
      target_.setTransform(transform_);
    }
    if (dirty & DirtyPen) target_.setPen(state.pen());
    if (dirty & DirtyBrush) target_.setBrush(state.brush());
    if (dirty & DirtyBrushOrigin) target_.setBrushOrigin(state.brushOrigin());
    if (dirty & DirtyBackground) target_.setBackground(state.backgroundBrush());
    if (dirty & DirtyBackgroundMode) target_.setBackgroundMode(state.backgroundMode());
    if (dirty & DirtyFont) target_.setFont(state.font());
    if (dirty & DirtyHints) target_.setRenderHints(state.renderHints());
    if (dirty & DirtyOpacity) target_.setOpacity(state.opacity());
    if (dirty & DirtyCompositionMode) target_.setCompositionMode(state.compositionMode());
    if (dirty & DirtyClipEnabled) clipEnabled_ = state.isClipEnabled();
    if (dirty & DirtyClipRegion) clipTo(state.clipOperation(), transform_.map(state.clipRegion()));
    if (dirty & DirtyClipPath) clipTo(state.clipOperation(), transform_.map(state.clipPath()));
  }

  void drawPath(const QPainterPath& path) override {
    const QPainterPath onDevice = transform_.map(path);
    if (inside(onDevice.boundingRect())) return target_.drawPath(path);
    if (outside(onDevice.boundingRect())) return;
    if (target_.brush().style() != Qt::NoBrush) {
      QPainterPath area;
      area.addRect(*clip_);
      fill(onDevice.intersected(area));
    }
    for (const QPolygonF& line : onDevice.toSubpathPolygons())
      stroke(line);
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    QPolygonF polygon(QList<QPointF>(points, points + count));
    if (mode == PolylineMode) {
      const QPolygonF onDevice = transform_.map(polygon);
      if (inside(onDevice.boundingRect())) return target_.drawPolyline(polygon);
      return stroke(onDevice);
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    drawPath(path);
  }

  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i)
      stroke(transform_.map(QPolygonF({lines[i].p1(), lines[i].p2()})));
  }

  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      QPainterPath path;
      path.addRect(rects[i]);
      drawPath(path);
    }
  }

  void drawEllipse(const QRectF& rect) override {
    QPainterPath path;
    path.addEllipse(rect);
    drawPath(path);
  }

  // Text and pictures are handed on whole: what they show cannot be cut.
  void drawTextItem(const QPointF& point, const QTextItem& text) override {
    target_.setFont(text.font());
    target_.drawText(point, text.text());
  }
  void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
    target_.drawPixmap(rect, pixmap, source);
  }
  void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override {
    target_.drawImage(rect, image, source, flags);
  }

 private:
  void clipTo(Qt::ClipOperation operation, const QRegion& onDevice) {
    clipTo(operation, QRectF(onDevice.boundingRect()));
  }
  void clipTo(Qt::ClipOperation operation, const QPainterPath& onDevice) {
    clipTo(operation, onDevice.boundingRect());
  }
  void clipTo(Qt::ClipOperation operation, const QRectF& rect) {
    if (operation == Qt::NoClip)
      clip_.reset();
    else if (operation == Qt::IntersectClip && clip_)
      clip_ = clip_->intersected(rect);
    else
      clip_ = rect;
  }

  bool clipping() const { return clipEnabled_ && clip_.has_value(); }
  bool inside(const QRectF& onDevice) const { return !clipping() || clip_->contains(onDevice); }
  bool outside(const QRectF& onDevice) const {
    return clipping() && !clip_->intersects(onDevice.adjusted(-0.5, -0.5, 0.5, 0.5));
  }

  // Draws the parts of a line (in device coordinates) inside the clip.
  void stroke(const QPolygonF& onDevice) {
    if (target_.pen().style() == Qt::NoPen) return;
    const QTransform back = transform_.inverted();
    const QList<QPolygonF> pieces =
        clipping() ? ClippedPolyline(onDevice, *clip_) : QList<QPolygonF>{onDevice};
    for (const QPolygonF& piece : pieces)
      target_.drawPolyline(back.map(piece));
  }

  // Fills an area already cut to the clip (in device coordinates), without outline.
  void fill(const QPainterPath& onDevice) {
    const QPen pen = target_.pen();
    target_.setPen(Qt::NoPen);
    target_.drawPath(transform_.inverted().map(onDevice));
    target_.setPen(pen);
  }

  QSvgGenerator& svg_;
  QPainter target_;
  QTransform transform_;
  std::optional<QRectF> clip_;
  bool clipEnabled_ = false;
};

ClippingSvgDevice::ClippingSvgDevice(QSvgGenerator& svg)
    : svg_(svg), engine_(std::make_unique<ClippingSvgEngine>(svg)) {}

ClippingSvgDevice::~ClippingSvgDevice() = default;

QPaintEngine* ClippingSvgDevice::paintEngine() const {
  return engine_.get();
}

int ClippingSvgDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return svg_.width();
    case PdmHeight:
      return svg_.height();
    case PdmWidthMM:
      return svg_.widthMM();
    case PdmHeightMM:
      return svg_.heightMM();
    case PdmNumColors:
      return svg_.colorCount();
    case PdmDepth:
      return svg_.depth();
    case PdmDpiX:
      return svg_.logicalDpiX();
    case PdmDpiY:
      return svg_.logicalDpiY();
    case PdmPhysicalDpiX:
      return svg_.physicalDpiX();
    case PdmPhysicalDpiY:
      return svg_.physicalDpiY();
    case PdmDevicePixelRatio:
      return svg_.devicePixelRatio();
    case PdmDevicePixelRatioScaled:
      return svg_.devicePixelRatio() * devicePixelRatioFScale();
    default:
      return QPaintDevice::metric(metric);
  }
}

}  // namespace corvane
