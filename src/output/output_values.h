#pragma once

// Quantities derived from the state vector for the output tables: layer
// averages, SVOC contents of particles (ug/g) and totals over the airborne
// particles. Each is 0 where its divisor is exactly 0.

#include "compiler/model_records.h"

namespace corvane {

// Thickness-weighted mean of a layer's slices (ug/m3).
double LayerAverage(const ss_type& layer, const y_type& y);

// SVOC content (ug/g) of one particle of a class.
double ParticleContent(const ball_t1& dust, const y_type& y);
double ParticleContent(const ball_t2& dust, const y_type& y);
double ParticleContent(const AirBall_t1& pm, const y_type& y);
double ParticleContent(const AirBall_t2& pm, const y_type& y);
double ParticleContent(const AirBall_t3& pm, const y_type& y);

// Mass (g) of one particle of a class.
double ParticleMass(const ball_t1& dust);
double ParticleMass(const ball_t2& dust);
double ParticleMass(const AirBall_t1& pm);
double ParticleMass(const AirBall_t2& pm);
double ParticleMass(const AirBall_t3& pm);

// Mass-weighted content (ug/g) over all settled dust.
double DustAverageContent(const model_t& model, const y_type& y);
// Mass-weighted content (ug/g) over all airborne particles at time t.
double AirbornePhaseContent(const model_t& model, const y_type& y, double t);
// SVOC carried by airborne particles per m3 of air (ug/m3) at time t.
double AirbornePhaseConcentration(const model_t& model, const y_type& y, double t);
// Airborne particles per m3 (#/m3) at time t.
double TotalParticleNumber(const model_t& model, double t);
// Airborne particle mass per m3 (ug/m3) at time t.
double TotalParticleMass(const model_t& model, double t);

}  // namespace corvane
