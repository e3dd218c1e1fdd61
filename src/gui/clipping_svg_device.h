#pragma once

// Qt's SVG writer ignores clipping: a zoomed chart drawn into it lets its
// curves run past the plot area, over the axes and the legend. This paint
// device hands all drawing on to a QSvgGenerator, but cuts lines, outlines
// and fills to the clip itself first.

#include <QPaintDevice>
#include <memory>

class QSvgGenerator;

namespace corvane {

class ClippingSvgEngine;

class ClippingSvgDevice : public QPaintDevice {
 public:
  // Draws into `svg`, which must outlive this device.
  explicit ClippingSvgDevice(QSvgGenerator& svg);
  ~ClippingSvgDevice() override;

  QPaintEngine* paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSvgGenerator& svg_;
  std::unique_ptr<ClippingSvgEngine> engine_;
};

}  // namespace corvane
