// The text of an error, whatever was thrown.
#include "platform/thread/ErrorText.h"

namespace sw::platform {

std::string UnknownErrorText() {
  return "Ein unbekannter Fehler ist aufgetreten.";
}

std::string ErrorText(const std::exception_ptr& error) {
  if (!error) {
    return {};
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return UnknownErrorText();
  }
}

}  // namespace sw::platform
