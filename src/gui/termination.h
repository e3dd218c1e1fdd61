#pragma once

namespace corvane {

// Ends the application's event loop when the process is asked to terminate
// (SIGTERM or SIGINT), so that the program closes as if its window was closed.
void QuitOnTermination();

}  // namespace corvane
