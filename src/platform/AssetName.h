#pragma once
// Names that designers give to files under the assets folder (templates, materials, sounds,
// pictures) stay inside that folder: a relative path of plain segments, no "..", no absolute
// path, no backslash or NUL.
#include <string>

namespace vel {

bool isAssetName(const std::string& name);

}  // namespace vel
