#pragma once

// Marks an English text that the windows show in the user's language. The
// core itself always uses the English text; the windows look it up by its
// context and text (the translation tools read this macro as they read
// QT_TRANSLATE_NOOP).
#define MELVO_TRANSLATABLE(context, text) text
