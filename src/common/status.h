#pragma once

#include <string>

namespace corvane {

// The outcome of an operation that can fail in a way the user must see.
// "OK" on success; otherwise the exact message to show. An I/O failure carries
// the platform's detail besides; at the command level it reads "File I/O error.".
// A status is never dropped unseen: a caller handles it or says why not.
class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(Kind::kOk, "OK", {}); }
  static Status Fault(std::string message) { return Status(Kind::kFault, std::move(message), {}); }
  static Status IoFailure(std::string detail);

  bool ok() const { return kind_ == Kind::kOk; }
  bool isIoFailure() const { return kind_ == Kind::kIoFailure; }

  // The status text: "OK", the fault's message, or "File I/O error.".
  const std::string& text() const { return text_; }
  // What the platform said about an I/O failure (empty otherwise).
  const std::string& detail() const { return detail_; }
  // The most telling text: the platform's detail when there is one, else the text.
  const std::string& reason() const { return detail_.empty() ? text_ : detail_; }

  bool operator==(const Status&) const = default;

 private:
  enum class Kind { kOk, kFault, kIoFailure };
  Status(Kind kind, std::string text, std::string detail)
      : kind_(kind), text_(std::move(text)), detail_(std::move(detail)) {}

  Kind kind_;
  std::string text_;
  std::string detail_;
};

inline constexpr const char* kFileIoError = "File I/O error.";

}  // namespace corvane
