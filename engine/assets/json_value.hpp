#pragma once
// The type of authored JSON values, named only: a header that passes values on needs no parser,
// so only the sources that read or build JSON compile it (engine/assets/json_file.hpp).
#include <nlohmann/json_fwd.hpp>

namespace tb {

// Keys keep the order they were written in, so problems are reported and files are saved in the
// author's order.
using Json = nlohmann::ordered_json;

}  // namespace tb
