#include "ServiceSettings.h"

#include "DataFile.h"

namespace hamfall::services {

bool ServiceSettings::Load(const std::filesystem::path& file, std::string& error) {
    auto data = DataFile::Read(file, error);
    if (data.is_null()) return false;
    auto problems = DataFile::Check(data,
                                    {{"serverURL", DataFile::Kind::String},
                                     {"version", DataFile::Kind::String},
                                     {"androidKey", DataFile::Kind::String},
                                     {"androidSecret", DataFile::Kind::String}},
                                    file);
    if (!problems.empty()) {
        error = problems.front();
        return false;
    }
    serverURL = data["serverURL"];
    version = data["version"];
    key = data["androidKey"];
    secret = data["androidSecret"];
    return true;
}

}  // namespace hamfall::services
