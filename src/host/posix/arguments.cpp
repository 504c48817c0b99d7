/*
 * Copies the arguments, then collects pointers to the copies, ending with null as argv does.
 */
#include "host/system/arguments.h"

namespace vornak {

Arguments::Arguments(int argc, char** argv) : texts_(argv, argv + argc) {
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

}  // namespace vornak
