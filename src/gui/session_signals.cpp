/*
 * Forwards each kind of session change to the matching Qt signal by installing a callback as the
 * session's observer. The destructor installs an empty callback, so the session does not call into
 * a destroyed object.
 */
#include "gui/session_signals.h"

namespace corvane {

SessionSignals::SessionSignals(Session& session, QObject* parent)
    : QObject(parent), session_(session) {
  session_.setObserver([this](SessionChange change) {
    switch (change) {
      case SessionChange::kDocument:
        emit documentChanged();
        break;
      case SessionChange::kFile:
        emit fileChanged();
        break;
      case SessionChange::kModified:
        // The flag is read from the session when the change is reported.
        emit modifiedChanged(session_.modified());
        break;
      case SessionChange::kOutput:
        emit outputChanged();
        break;
    }
  });
}

SessionSignals::~SessionSignals() {
  session_.setObserver({});
}

}  // namespace corvane
