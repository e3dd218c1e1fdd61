#pragma once

class QWidget;

namespace corvane {

// Places a window in the middle of its screen, in whole pixels.
void CentreOnScreen(QWidget* window);

}  // namespace corvane
