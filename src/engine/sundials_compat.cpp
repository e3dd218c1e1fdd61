#include "engine/sundials_compat.h"

#include <cvodes/cvodes.h>

namespace corvane::sundials {
namespace {

// Called from C: nothing may be thrown out of it.
void Keep(const char* text, void* data) noexcept {
  try {
    *static_cast<std::string*>(data) = text ? text : "";
  } catch (...) {
    // Out of memory for the text: the caller falls back on the return code.
  }
}

#if SUNDIALS_VERSION_MAJOR >= 7
void KeepMessage(int, const char*, const char*, const char* message, SUNErrCode, void* data,
                 SUNContext) noexcept {
  Keep(message, data);
}
#else
void KeepMessage(int, const char*, const char*, char* message, void* data) noexcept {
  Keep(message, data);
}
#endif

}  // namespace

int CreateContext(SUNContext* context) {
#if SUNDIALS_VERSION_MAJOR >= 7
  return SUNContext_Create(SUN_COMM_NULL, context);
#else
  return SUNContext_Create(nullptr, context);
#endif
}

int KeepErrorMessages([[maybe_unused]] SUNContext context, [[maybe_unused]] void* cvodeMemory,
                      std::string* message) {
#if SUNDIALS_VERSION_MAJOR >= 7
  // Version 7 handles errors by a stack of handlers on the context; the
  // default one prints. Ours replaces it.
  if (const SUNErrCode code = SUNContext_ClearErrHandlers(context); code != SUN_SUCCESS)
    return code;
  return SUNContext_PushErrHandler(context, KeepMessage, message);
#else
  return CVodeSetErrHandlerFn(cvodeMemory, KeepMessage, message);
#endif
}

}  // namespace corvane::sundials
