// The Unicode module's entry: the one name the kinroll program looks up in it.
#include "exchange/unicode/functions.h"

extern "C" const exchange::unicode::Functions* kinroll_unicode_functions() {
  static const exchange::unicode::Functions functions = exchange::unicode::linked_functions();
  return &functions;
}
