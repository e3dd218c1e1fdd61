#pragma once

#include <QChartView>
#include <QPointF>
#include <QRectF>
#include <functional>

namespace corvane {

// The chart area: rubber-band zoom with the left button (the right button
// zooms back out), wheel zoom about the cursor, pan by dragging with the middle
// button or Ctrl + left button, arrow keys to pan and +/- to zoom.
class PlotChartView : public QChartView {
 public:
  PlotChartView(QChart* chart, QWidget* parent);

  // Called after the user zoomed or panned.
  std::function<void()> onUserMoved;

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Zooms by `factor` (> 1 in, < 1 out) keeping the point under `centre` in place.
  void zoomAbout(QPointF centre, double factor);
  // The values at the corners of the plot area (none without curves).
  QRectF shownValues() const;
  void moved();

  bool panning_ = false;
  QPointF lastPosition_;
};

}  // namespace corvane
