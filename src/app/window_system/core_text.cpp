/*
 * Copies the view because translate needs a terminated string.
 */
#include "app/window_system/core_text.h"

#include <QCoreApplication>
#include <string>

namespace melvo {

QString coreText(const char* context, std::string_view english) {
  return QCoreApplication::translate(context, std::string(english).c_str());
}

}  // namespace melvo
