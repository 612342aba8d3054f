#pragma once

#include <functional>

#include "core/library/validate_song_tags.h"

namespace melvo {

// The report window as a validation writes to it: text is collected as it
// comes and handed to the window in batches.
class ValidationReport : public ReportText {
 public:
  // Shows the report window as the active child.
  virtual void show() = 0;
  // Hands the text collected since the last flush to the window.
  virtual void flush() = 0;
  // Calls closed when the user closes the report window; not after this
  // object is gone.
  virtual void whenClosed(std::function<void()> closed) = 0;
};

}  // namespace melvo
