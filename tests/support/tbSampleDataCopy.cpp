#include "tbSampleDataCopy.h"

#include <filesystem>
#include <system_error>

#include "tbSampleData.h"

namespace tbSampleDataCopy {

bool Fill(const std::string& folder, std::string* error) {
#ifdef TB_SAMPLE_DATA_COPY
    namespace fs = std::filesystem;
    const fs::path source(TB_SAMPLE_DATA_COPY);
    std::error_code failure;
    // The stamp is written after the whole folder: a half-built copy is never taken.
    if (fs::exists(source / ".complete", failure)) {
        fs::create_directories(folder, failure);
        fs::copy(source, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, failure);
        if (failure) {
            *error = "cannot copy the sample data from " + source.string() + ": " + failure.message();
            return false;
        }
        fs::remove(fs::path(folder) / ".complete", failure);
        return true;
    }
#endif
    return tbSampleData::Build(folder, error);
}

}  // namespace tbSampleDataCopy
