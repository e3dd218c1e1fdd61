#pragma once

// The session's changes as Qt signals, so that the window's views follow the
// session instead of being told by each command.

#include <QObject>

#include "session/session.h"

namespace corvane {

class SessionSignals : public QObject {
  Q_OBJECT

 public:
  // Becomes the session's observer for as long as it lives.
  SessionSignals(Session& session, QObject* parent = nullptr);
  ~SessionSignals() override;

 signals:
  void documentChanged();
  void fileChanged();
  void modifiedChanged(bool modified);
  void outputChanged();

 private:
  Session& session_;
};

}  // namespace corvane
