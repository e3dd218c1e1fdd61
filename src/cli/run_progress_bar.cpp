#include "cli/run_progress_bar.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

#include "common/clock_text.h"
#include "common/number_format.h"

namespace corvane::cli {

void ProgressBar::Show(const RunProgress& p) {
  const auto now = Clock::now();
  if (p.point < p.points && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
  lastDrawn_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const double fraction = std::clamp(p.fraction, 0.0, 1.0);
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(fraction * kWidth + 0.5);
  std::ostringstream line;
  line << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] "
       << static_cast<int>(fraction * 100 + 0.5) << "%  t = " << FormatFixed(p.reached, 6, 1)
       << " of " << FormatGeneral(duration_, 6, 2) << " h  elapsed " << ClockText(elapsed);
  if (fraction > 0 && p.point < p.points)
    line << "  left " << ClockText(elapsed * (1 - fraction) / fraction);
  line << "   ";
  std::cerr << line.str() << std::flush;
}

void ProgressBar::Finish() {
  std::cerr << '\n';
}

}  // namespace corvane::cli
