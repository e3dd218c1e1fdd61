#pragma once

// The SVOC flux across the surface of each component that exchanges with the
// room air, per m2 of its exchanging surface (ug/m2/h): positive when SVOC
// leaves the component into the air, negative when the component takes it up.

#include "compiler/model_records.h"

namespace corvane {

// Sum over the exposed faces of h*(C(face)/KK - Ca); 0 after the removal time.
double SingleLayerFlux(const ss_type& layer, const y_type& y, double t);
// Both layers' own faces; for an encapsulated pair the bottom layer before the
// encapsulation time and the encapsulant's faces from then on.
double DoubleLayerFlux(const x2_type& pair, const y_type& y, double t);
double SurfaceSinkFlux(const sink2_t& sink, const y_type& y);
double DustFlux(const ball_t1& dust, const y_type& y);
double DustFlux(const ball_t2& dust, const y_type& y);
double AirborneFlux(const AirBall_t1& pm, const y_type& y, double N0, double t);
double AirborneFlux(const AirBall_t2& pm, const y_type& y);
double AirborneFlux(const AirBall_t3& pm, const y_type& y, double N0, double t);

}  // namespace corvane
