#include "gui/plot_chart_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace corvane {

PlotChartView::PlotChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
  setRubberBand(QChartView::RectangleRubberBand);
  setFocusPolicy(Qt::StrongFocus);
}

void PlotChartView::wheelEvent(QWheelEvent* event) {
  const double factor = std::pow(1.25, event->angleDelta().y() / 120.0);
  if (factor == 1.0) return;
  QPointF centre = chart()->mapFromScene(mapToScene(event->position().toPoint()));
  zoomAbout(centre, factor);
  event->accept();
}

void PlotChartView::mousePressEvent(QMouseEvent* event) {
  const bool pan = event->button() == Qt::MiddleButton ||
                   (event->button() == Qt::LeftButton && event->modifiers() & Qt::ControlModifier);
  if (!pan) return QChartView::mousePressEvent(event);
  panning_ = true;
  lastPosition_ = event->position();
  setCursor(Qt::ClosedHandCursor);
  event->accept();
}

void PlotChartView::mouseMoveEvent(QMouseEvent* event) {
  if (!panning_) return QChartView::mouseMoveEvent(event);
  QPointF step = event->position() - lastPosition_;
  lastPosition_ = event->position();
  chart()->scroll(-step.x(), step.y());
  moved();
  event->accept();
}

void PlotChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (panning_) {
    panning_ = false;
    unsetCursor();
    event->accept();
    return;
  }
  // Zooms in to the band, or out on the right button; a mere click changes nothing.
  const QRectF before = shownValues();
  QChartView::mouseReleaseEvent(event);
  if (shownValues() != before) moved();
}

void PlotChartView::keyPressEvent(QKeyEvent* event) {
  const QRectF area = chart()->plotArea();
  const double dx = area.width() / 10, dy = area.height() / 10;
  switch (event->key()) {
    case Qt::Key_Left:
      chart()->scroll(-dx, 0);
      break;
    case Qt::Key_Right:
      chart()->scroll(dx, 0);
      break;
    case Qt::Key_Up:
      chart()->scroll(0, dy);
      break;
    case Qt::Key_Down:
      chart()->scroll(0, -dy);
      break;
    case Qt::Key_Plus:
      zoomAbout(area.center(), 1.25);
      return;
    case Qt::Key_Minus:
      zoomAbout(area.center(), 1 / 1.25);
      return;
    default:
      return QChartView::keyPressEvent(event);
  }
  moved();
}

void PlotChartView::zoomAbout(QPointF centre, double factor) {
  const QRectF area = chart()->plotArea();
  if (!area.contains(centre)) centre = area.center();
  chart()->zoomIn(QRectF(centre.x() - (centre.x() - area.left()) / factor,
                         centre.y() - (centre.y() - area.top()) / factor, area.width() / factor,
                         area.height() / factor));
  moved();
}

QRectF PlotChartView::shownValues() const {
  if (chart()->series().isEmpty()) return QRectF();
  const QRectF area = chart()->plotArea();
  return QRectF(chart()->mapToValue(area.topLeft()), chart()->mapToValue(area.bottomRight()));
}

void PlotChartView::moved() {
  if (onUserMoved) onUserMoved();
}

}  // namespace corvane
