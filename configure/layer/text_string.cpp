/*
 * Builds a shortened text that ends where CharBoundary puts the cut.
 */
#include "configure/layer/text_string.h"

#include "host/text.h"

CString CString::Cut(const char* text, size_t max_bytes) {
  CString cut;
  cut.text_.assign(text, CharBoundary(text, max_bytes));
  return cut;
}
