#pragma once

#include <string>

/// Sample writers make the same bundles for every test that asks for them, and building a
/// bundle (pictures, compression) costs far more than copying its file, most of all under the
/// sanitizers. The first call for a writer in a test program runs it into a folder of the run;
/// every call then copies that folder's files into the test's folder. Only for writers whose
/// output does not depend on what the folder holds already (the effect, debris and credits
/// writers fill in what others left out, so they are called directly).
namespace SampleBundleCache {

using Writer = bool (*)(const std::string& folder, std::string* error);

bool Write(Writer writer, const std::string& folder, std::string* error);

}  // namespace SampleBundleCache
