// The fixed table of the constants page, laid out in columns for a fixed-pitch font.
#pragma once

#include <string>
#include <vector>

namespace sparvik {

extern const std::vector<std::string> ConstantsList;  // the 35 lines, in order

}  // namespace sparvik
